// The persistent preference store: int, float and string values under string keys, in one
// SQLite file in the data folder. Writes stay in memory until Flush(), which commits every
// pending change in one transaction, so a flush that returned true is on disk and a process
// killed at any moment leaves either the old values or the new ones, never a mix.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Why the store is not saving, for the player's notice.
    enum class Trouble {
        None,
        DiskFull,     // the disk has no room: saves wait until it has
        ReadOnly,     // the folder or its disk takes no writes
        CannotWrite,  // writes fail for another reason
        Unreadable,   // the file or its folder cannot be read: nothing is written over it
    };

    // Opens or creates the store file. A file that is not a readable store is moved aside as
    // "<file>.corrupt-<n>" (logged); the last good copy (KeepCopy) takes its place, or, when the
    // copy does not read either, every row that still reads in the two of them. A file that
    // reads but cannot be written is played from, and saves are tried again at every flush. A
    // file or folder that cannot be read is left alone: the store is empty, `trouble()` says
    // Unreadable, and no flush writes until RetryRead() has read it.
    explicit PrefStore(std::filesystem::path file);
    // Closes without flushing: what was not flushed is gone, as after a crash.
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // A key that holds a value of another kind reads as the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every pending change in one transaction. False (logged) when the commit failed;
    // the changes then stay pending for the next flush. A store file that was removed,
    // replaced, cut short or overwritten since the last flush is kept aside (if still there)
    // and written again whole from memory first, so nothing saved is lost while the app runs.
    bool Flush();
    bool HasPendingChanges() const;
    bool persistent() const { return db_ != nullptr; }
    Trouble trouble() const;
    // Reads a store that could not be read at open; true once it has been read (or already was).
    bool RetryRead();
    // Writes a consistent copy of what is on disk beside the store (`CopyFileOf(file())`),
    // atomically. False (logged) when it could not.
    bool KeepCopy();
    // "<file>.last-good".
    static std::filesystem::path CopyFileOf(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }

    // Every key with its value, pending changes included, as one JSON object sorted by key.
    nlohmann::ordered_json ToJson() const;

    // Run inside each flush after its commit, before the store takes note of the file it wrote:
    // tests damage the file at that moment, which the flush itself cannot watch.
    void SetAfterCommitForTest(std::function<void()> hook) { afterCommitForTest_ = std::move(hook); }

private:
    void Open();
    bool OpenFile();
    bool OpenReadOnly();
    bool LoadAll();
    // A file that is not a store at open: set aside, then the copy or what can be salvaged.
    void RecoverDamaged();
    // After a write failed or the store was opened read-only: a writable file again, with
    // everything in memory queued for it. False while the folder still takes no writes.
    bool ReopenForWriting();
    bool FlushLocked();
    void NoteTrouble(Trouble trouble, const std::string& why);
    // Whether the file on disk is still the one this store wrote (same file, not shorter, a
    // store's header); remembers it after each open and commit.
    bool FileIntact() const;
    // `afterCommit`: the file was just written through the store, which only ever grows it.
    void MarkFile(bool afterCommit = false);
    // Moves a damaged file aside, opens a new one and queues every committed value for it.
    void RebuildFile();
    void CloseFile();
    bool Exec(const char* sql);
    bool WriteOne(const std::string& key, const std::optional<Value>& value);
    std::optional<Value> Find(std::string_view key) const;
    void Put(std::string_view key, Value value);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::map<std::string, Value, std::less<>> committed_;
    // nullopt marks a deletion; `clearAll_` a DeleteAll() before them.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;
    bool readOnly_ = false;
    bool quiet_ = false;
    bool quietUnreadable_ = false;     // a retry already said: its failures are not logged again  // opened for reading only: saves wait for write access
    Trouble trouble_ = Trouble::None;
    struct FileMark {
        unsigned long long device = 0, inode = 0, size = 0;
        bool valid = false;
        int fd = -1;  // the file as we opened it, for a cheap look at its header
    } mark_;
    mutable std::mutex mutex_;
    std::function<void()> afterCommitForTest_;
};

// The app's store, as the game's code reads it: PlayerPrefs::SetInt("KEY", 1) ... Save().
// The store is "prefs.sqlite" in Storage::DataDirectory(), opened on first use.
namespace PlayerPrefs {
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetString(std::string_view key, std::string_view fallback = "");
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Flushes the store to disk; false (logged) when it could not.
bool Save();
// Writes the last good copy beside the store (after a completed level and at quit).
bool KeepCopy();

PrefStore& Store();
// The file the app's store uses: "prefs.sqlite" in the data folder.
std::filesystem::path DefaultFile();
// Drops the open store without flushing; the next use opens the data folder's file again
// (a new data folder, or a restart after a crash, in tests and tools).
void Reopen();
// Flushes and closes (app exit).
void Shutdown();
}  // namespace PlayerPrefs

}  // namespace engine
