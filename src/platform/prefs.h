// The persistent preference store: int, float and string values under string keys, in one
// SQLite file in the data folder. Writes stay in memory until Flush(), which commits every
// pending change in one transaction, so a flush that returned true is on disk and a process
// killed at any moment leaves either the old values or the new ones, never a mix.
#pragma once

#include <filesystem>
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

    // Opens or creates the store file. A file that is not a readable store is moved aside as
    // "<file>.corrupt-<n>" (logged) and a new one is made; if even that fails the store works
    // in memory only and every Flush() reports failure.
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
    const std::filesystem::path& file() const { return file_; }

    // Every key with its value, pending changes included, as one JSON object sorted by key.
    nlohmann::ordered_json ToJson() const;

private:
    bool OpenFile();
    bool LoadAll();
    // Whether the file on disk is still the one this store wrote (same file, not shorter, a
    // store's header); remembers it after each open and commit.
    bool FileIntact() const;
    void MarkFile();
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
    struct FileMark {
        unsigned long long device = 0, inode = 0, size = 0;
        bool valid = false;
        int fd = -1;  // the file as we opened it, for a cheap look at its header
    } mark_;
    mutable std::mutex mutex_;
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
