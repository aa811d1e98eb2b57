#include "platform/prefs.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/log.h"
#include "platform/storage.h"

namespace engine {

namespace {

// These numbers are stored in the kind column, so changing one would make existing rows read as
// another type.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Finalizes on every way out of a scope. SQLite accepts a null statement here, so a failed prepare
// needs no special case.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

std::string SqliteError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// The float as it reads in the shortest form that gives it back, so 0.1f dumps as 0.1.
double ShortestDouble(float f) {
    char buf[32];
    // double(0.1f) would be 0.10000000149011612; going through the text "0.1" gives the double
    // 0.1. std::to_chars writes no terminator, and strtod needs one.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return double(f);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

// Takes the first free number: with prefs.sqlite.corrupt-1 present the answer ends in -2, so
// earlier rescued files are not overwritten.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path p = file.string() + ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(p, ec)) return p;
    }
}

}  // namespace

namespace {

const char* TroubleName(PrefStore::Trouble t) {
    switch (t) {
        case PrefStore::Trouble::None: return "none";
        case PrefStore::Trouble::DiskFull: return "the disk is full";
        case PrefStore::Trouble::ReadOnly: return "the folder is read-only";
        case PrefStore::Trouble::CannotWrite: return "the file cannot be written";
        case PrefStore::Trouble::Unreadable: return "the file or its folder cannot be read";
    }
    return "";
}

// Whether the file (or, when there is none, its folder) cannot be read by this process. Only a
// refusal counts: a store that is simply not there yet is a new player's.
bool CannotRead(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    bool exists = std::filesystem::exists(file, ec);
    if (ec) return ec == std::errc::permission_denied;
    if (!exists) return std::filesystem::exists(dir, ec) && ::access(dir.c_str(), R_OK | X_OK) != 0;
    return ::access(file.c_str(), R_OK) != 0 || ::access(dir.c_str(), X_OK) != 0;
}

// Why writes to the store's folder fail, from the folder itself first and SQLite's code after.
PrefStore::Trouble WriteTroubleOf(const std::filesystem::path& file, int sqliteCode) {
    std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs fs {};
    if (::statvfs(dir.c_str(), &fs) == 0) {
        if (fs.f_flag & ST_RDONLY) return PrefStore::Trouble::ReadOnly;
        // Less room than a few pages of the store is no room.
        if ((unsigned long long)fs.f_bavail * fs.f_frsize < 64 * 1024)
            return PrefStore::Trouble::DiskFull;
    }
    if ((sqliteCode & 0xff) == SQLITE_FULL) return PrefStore::Trouble::DiskFull;
    if (::access(dir.c_str(), W_OK) != 0 || (sqliteCode & 0xff) == SQLITE_READONLY)
        return PrefStore::Trouble::ReadOnly;
    return PrefStore::Trouble::CannotWrite;
}

// Every row of a store's table that reads, into `out` (keys already there are kept). With
// `salvage` a damaged table is read from both ends, so what reads before and after the damage
// is found. True when the whole table read.
bool ReadRows(sqlite3* db, std::map<std::string, PrefStore::Value, std::less<>>& out,
              bool salvage, const std::string& where);

sqlite3* OpenForReading(const std::filesystem::path& file) {
    // Read-only first; a folder that takes no writes cannot hold the side files of the log, so
    // then the file is read as it stands, without them.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        std::string uri = "file:" + file.string() + "?" + mode;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI |
                                                   SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) ==
                SQLITE_OK)
            return db;
        int code = sqlite3_extended_errcode(db) & 0xff;
        sqlite3_close(db);
        if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) return nullptr;
    }
    return nullptr;
}

// A store whose first hundred bytes (the header) were overwritten still has every page after
// them: a copy with a plain header of our own page size is read instead. The path of the copy,
// or empty when the file is too short or already has a store's header.
std::filesystem::path MendedHeaderCopy(const std::filesystem::path& file) {
    constexpr unsigned kPage = 4096;  // SQLite's default, which the store never changes
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size < kPage || size % kPage != 0) return {};
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) return {};
    std::string bytes(size_t(size), '\0');
    bool read = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    std::fclose(in);
    if (!read || bytes.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0) return {};
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char((v >> (24 - 8 * i)) & 0xff);
    };
    std::fill(bytes.begin(), bytes.begin() + 100, '\0');
    std::memcpy(bytes.data(), "SQLite format 3\0", 16);
    bytes[16] = char(kPage >> 8);
    bytes[17] = char(kPage & 0xff);
    bytes[18] = bytes[19] = 1;  // no log: the copy is read as it stands
    bytes[21] = 64;
    bytes[22] = bytes[23] = 32;
    put32(24, 1);                        // change counter
    put32(28, uint32_t(size / kPage));   // pages
    put32(40, 1);                        // schema cookie
    put32(44, 4);                        // schema format
    put32(56, 1);                        // UTF-8
    put32(92, 1);
    put32(96, uint32_t(SQLITE_VERSION_NUMBER));
    std::filesystem::path mended = file.string() + ".mended";
    std::FILE* out = std::fopen(mended.c_str(), "wb");
    if (!out) return {};
    bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    wrote = std::fclose(out) == 0 && wrote;
    if (!wrote) {
        std::filesystem::remove(mended, ec);
        return {};
    }
    return mended;
}

// Every row that still reads in a damaged store file, into `out` (keys already there are kept).
void Salvage(const std::filesystem::path& file,
             std::map<std::string, PrefStore::Value, std::less<>>& out) {
    if (sqlite3* db = OpenForReading(file)) {
        ReadRows(db, out, true, file.string());
        sqlite3_close(db);
        return;
    }
    std::filesystem::path mended = MendedHeaderCopy(file);
    if (mended.empty()) return;
    if (sqlite3* db = OpenForReading(mended)) {
        ReadRows(db, out, true, file.string());
        sqlite3_close(db);
    }
    std::error_code ec;
    std::filesystem::remove(mended, ec);
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {
    Open();
}

void PrefStore::Open() {
    committed_.clear();
    readOnly_ = false;
    if (CannotRead(file_)) {
        NoteTrouble(Trouble::Unreadable, "");
        return;
    }
    if (OpenFile() && LoadAll()) {
        MarkFile();
        trouble_ = Trouble::None;
        // SQLite opens a file it may not write for reading only, without a word.
        if (sqlite3_db_readonly(db_, "main") == 1) {
            readOnly_ = true;
            NoteTrouble(WriteTroubleOf(file_, SQLITE_READONLY), "read it, saves wait");
        }
        return;
    }
    int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    CloseFile();
    committed_.clear();
    if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT) {
        RecoverDamaged();
        return;
    }
    // It cannot be opened for writing: play from what it holds, and save once that works.
    Trouble why = WriteTroubleOf(file_, code);
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        NoteTrouble(why, "there is no store yet");
        return;
    }
    if (OpenReadOnly() && LoadAll()) {
        MarkFile();
        NoteTrouble(why, "read it, saves wait");
        return;
    }
    CloseFile();
    committed_.clear();
    NoteTrouble(Trouble::Unreadable, "it opens neither for writing nor for reading");
}

void PrefStore::NoteTrouble(Trouble trouble, const std::string& why) {
    if (trouble == trouble_) return;
    trouble_ = trouble;
    if (trouble == Trouble::None) {
        Debug::Log("preferences: " + file_.string() + " saves again");
        return;
    }
    Debug::LogError("preferences: " + file_.string() + ": " + TroubleName(trouble) +
                    (why.empty() ? "" : " (" + why + ")") +
                    (trouble == Trouble::Unreadable ? "; nothing is written over it"
                                                    : "; progress is kept in memory until saving works"));
}

PrefStore::Trouble PrefStore::trouble() const {
    std::lock_guard lock(mutex_);
    return trouble_;
}

bool PrefStore::RetryRead() {
    std::lock_guard lock(mutex_);
    if (trouble_ != Trouble::Unreadable) return true;
    if (CannotRead(file_)) return false;
    CloseFile();
    trouble_ = Trouble::None;
    // What was asked of the store while it could not be read was asked without knowing what it
    // holds (a new player's record, at best): the store as it reads wins.
    auto waiting = std::move(pending_);
    bool clear = clearAll_;
    pending_.clear();
    clearAll_ = false;
    Open();
    if (trouble_ == Trouble::Unreadable) {
        pending_ = std::move(waiting);
        clearAll_ = clear;
        return false;
    }
    Debug::Log("preferences: " + file_.string() + " reads again" +
               (waiting.empty() && !clear ? "" : "; changes made before it read are dropped"));
    return true;
}

bool PrefStore::OpenReadOnly() {
    db_ = OpenForReading(file_);
    readOnly_ = db_ != nullptr;
    return db_ != nullptr;
}

void PrefStore::RecoverDamaged() {
    // Keep the unreadable file for whoever wants to rescue it, and start a new one.
    std::error_code ec;
    std::filesystem::path aside = FreeAsideName(file_);
    std::filesystem::rename(file_, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::path side = file_.string() + suffix;
        if (std::filesystem::exists(side, ignored))
            std::filesystem::rename(side, aside.string() + suffix, ignored);
    }
    if (ec) {
        // Not even set aside: it stays as it is, untouched, and nothing is written.
        committed_.clear();
        NoteTrouble(Trouble::Unreadable, "damaged, and it cannot be set aside: " + ec.message());
        return;
    }
    Debug::LogError("preferences: " + file_.string() + " is not a readable store; kept as " +
                    aside.string());
    // The last good copy, whole; else whatever rows read in the damaged file and the copy.
    committed_.clear();
    std::filesystem::path copy = CopyFileOf(file_);
    bool restored = false;
    if (std::filesystem::exists(copy, ec)) {
        if (sqlite3* db = OpenForReading(copy)) {
            restored = ReadRows(db, committed_, false, copy.string());
            sqlite3_close(db);
        }
        if (!restored) committed_.clear();
    }
    if (restored) {
        Debug::LogError("preferences: restored " + std::to_string(committed_.size()) +
                        " keys from the last good copy " + copy.string());
    } else {
        size_t found = 0;
        for (const std::filesystem::path& from : {aside, copy})
            if (std::filesystem::exists(from, ec)) Salvage(from, committed_);
        found = committed_.size();
        Debug::LogError("preferences: no good copy; salvaged " + std::to_string(found) +
                        " keys that still read");
    }
    if (!OpenFile() || !LoadAll()) {
        int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
        CloseFile();
        NoteTrouble(WriteTroubleOf(file_, code), "cannot make a new store");
    } else {
        MarkFile();
    }
    // What was recovered goes into the new file at the next flush (at once when there is one).
    for (auto& [key, value] : committed_) pending_.emplace(key, value);
    committed_.clear();
    // A failed flush keeps it pending: nothing recovered is lost while the app runs.
    if (db_ && !pending_.empty()) FlushLocked();
}

namespace {
bool StatFile(const std::filesystem::path& file, struct stat& st) {
    return ::stat(file.c_str(), &st) == 0;
}
}  // namespace

void PrefStore::MarkFile(bool afterCommit) {
    struct stat st {};
    bool there = StatFile(file_, st);
    if (afterCommit && there && mark_.valid && (unsigned long long)st.st_dev == mark_.device &&
        (unsigned long long)st.st_ino == mark_.inode && (unsigned long long)st.st_size < mark_.size) {
        // Shorter than before our commit, and a commit never shortens the store: it was cut
        // while we wrote. The old mark stays, so the next flush finds the damage.
        return;
    }
    if (!there && db_) {
        // Removed while we were writing it (a commit takes a while): what we wrote went into a
        // file no one can open any more. The mark stays on, matching no file, so the next flush
        // sees it gone and writes everything again.
        if (mark_.fd >= 0) ::close(mark_.fd);
        mark_ = {};
        mark_.valid = true;
        return;
    }
    mark_.valid = there;
    if (mark_.fd >= 0 && (!mark_.valid || (unsigned long long)st.st_ino != mark_.inode)) {
        ::close(mark_.fd);
        mark_.fd = -1;
    }
    mark_.device = st.st_dev;
    mark_.inode = st.st_ino;
    mark_.size = (unsigned long long)st.st_size;
    if (mark_.valid && mark_.fd < 0) mark_.fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
}

bool PrefStore::FileIntact() const {
    if (!mark_.valid) return true;  // nothing known to compare with
    struct stat st {};
    if (!StatFile(file_, st)) return false;
    // Another inode means a replaced file, and a smaller size a truncated one. Growth is normal,
    // as a WAL checkpoint can enlarge the main file: marked at 8192 bytes, 12288 passes and 4096
    // does not.
    if ((unsigned long long)st.st_dev != mark_.device ||
        (unsigned long long)st.st_ino != mark_.inode ||
        (unsigned long long)st.st_size < mark_.size)
        return false;
    // A store that has written anything has its header on disk; one read through the file
    // we keep open (timestamps are too coarse to tell our writes from someone else's).
    if (st.st_size == 0) return mark_.size == 0;
    if (mark_.fd < 0) return true;
    // Fifteen characters and the terminating zero make up the 16 bytes that open an SQLite
    // database.
    static const char kMagic[16] = "SQLite format 3";
    char head[16] = {};
    ssize_t got = ::pread(mark_.fd, head, sizeof head, 0);
    return got == ssize_t(sizeof head) && std::memcmp(head, kMagic, sizeof head) == 0;
}

// Leaves db_ open on an empty store with everything to be written in pending_; the Flush that
// called it then does the writing. If no file can be made, db_ stays null and both layers remain
// readable in memory.
void PrefStore::RebuildFile() {
    Debug::LogError("preferences: " + file_.string() +
                    " was removed or damaged while in use; writing it again from memory");
    CloseFile();
    std::error_code ec;
    bool mainThere = std::filesystem::exists(file_, ec);
    std::filesystem::path aside = FreeAsideName(file_);
    // Whatever now stands under the name is kept aside, not deleted.
    if (mainThere) std::filesystem::rename(file_, aside, ec);
    // Side files of the old store must not be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        std::filesystem::path side = file_.string() + suffix;
        if (!std::filesystem::exists(side, ignored)) continue;
        if (mainThere)
            std::filesystem::rename(side, aside.string() + suffix, ignored);
        else
            std::filesystem::remove(side, ignored);
    }
    mark_.valid = false;
    if (ec || !OpenFile()) {
        CloseFile();
        Debug::LogError("preferences: cannot make a new store at " + file_.string() +
                        "; changes will not be kept this run");
        return;
    }
    // Everything committed goes into the new file with the pending changes.
    if (clearAll_)
        committed_.clear();  // the new file starts empty, as the clear asked
    else
        for (auto& [key, value] : committed_)
            if (!pending_.count(key)) pending_.emplace(key, value);
    // The new table has no rows left to clear.
    clearAll_ = false;
    MarkFile();
}

// Closes without saving: changes not flushed are lost.
PrefStore::~PrefStore() {
    CloseFile();
}

bool PrefStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    if (quiet_) {
        sqlite3_free(err);
        return false;
    }
    Debug::LogError(std::string("preferences: ") + (err ? err : SqliteError(db_)));
    sqlite3_free(err);
    return false;
}

// May leave a handle or some statements behind when it returns false, so callers follow a failure
// with CloseFile. NOMUTEX turns off SQLite's own locking of the connection, which makes mutex_ the
// guard once the store is shared.
bool PrefStore::OpenFile() {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.string().c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    // Waits up to two seconds for another connection's lock before giving up.
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: a committed flush survives a killed process and a power cut alike.
    if (!Exec("PRAGMA journal_mode=WAL;") || !Exec("PRAGMA synchronous=FULL;") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
              "kind INTEGER NOT NULL, value) WITHOUT ROWID;"))
        return false;
    return sqlite3_prepare_v2(db_,
                              "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                              "value = excluded.value;",
                              -1, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &erase_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM prefs;", -1, &eraseAll_, nullptr) == SQLITE_OK;
}

namespace {
bool ReadRows(sqlite3* db, std::map<std::string, PrefStore::Value, std::less<>>& out,
              bool salvage, const std::string& where) {
    bool whole = true;
    for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY key;",
                            "SELECT key, kind, value FROM prefs ORDER BY key DESC;"}) {
        Statement q;
        if (sqlite3_prepare_v2(db, sql, -1, &q.s, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)),
                            size_t(sqlite3_column_bytes(q.s, 0)));
            if (out.count(key)) continue;
            switch (sqlite3_column_int(q.s, 1)) {
                case kInt:
                    out[key] = int(sqlite3_column_int64(q.s, 2));
                    break;
                case kFloat:
                    out[key] = float(sqlite3_column_double(q.s, 2));
                    break;
                case kString: {
                    const unsigned char* text = sqlite3_column_text(q.s, 2);
                    out[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                           size_t(sqlite3_column_bytes(q.s, 2)));
                    break;
                }
                default:
                    Debug::LogWarning("preferences: " + where + ": key " + key +
                                      " has an unknown kind; skipped");
            }
        }
        if (rc == SQLITE_DONE) return whole;
        whole = false;
        if (!salvage) return false;
    }
    return whole;
}
}  // namespace

bool PrefStore::LoadAll() {
    return ReadRows(db_, committed_, false, file_.string());
}

// Can be called repeatedly and after a partial open. Statements go first, because sqlite3_close
// refuses a connection that still has some.
void PrefStore::CloseFile() {
    if (mark_.fd >= 0) ::close(mark_.fd);
    mark_.fd = -1;
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_finalize(eraseAll_);
    upsert_ = erase_ = eraseAll_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// A pending entry decides first, and an empty one means deleted. After that clearAll_ hides the
// committed layer: with a=1 committed, DeleteAll and then b=2, a is absent and b is 2.
std::optional<PrefStore::Value> PrefStore::Find(std::string_view key) const {
    if (auto p = pending_.find(key); p != pending_.end()) return p->second;
    if (clearAll_) return std::nullopt;
    if (auto c = committed_.find(key); c != committed_.end()) return c->second;
    return std::nullopt;
}

void PrefStore::Put(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    pending_.insert_or_assign(std::string(key), std::optional<Value>(std::move(value)));
}

void PrefStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void PrefStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void PrefStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

// Types are not converted: a key saved as a float gives the fallback here, although HasKey says
// true.
int PrefStore::GetInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex_);
    auto v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(mutex_);
    auto v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    auto v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(fallback);
}

bool PrefStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return Find(key).has_value();
}

// Recorded even if the key is unknown; deleting no row still counts as success in Flush.
void PrefStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    // Drops earlier unsaved writes, while later ones are kept and survive the clear. committed_
    // stays until the flush has succeeded, so a failed one can be repeated.
    pending_.clear();
    clearAll_ = true;
}

bool PrefStore::HasPendingChanges() const {
    std::lock_guard lock(mutex_);
    return clearAll_ || !pending_.empty();
}

// Runs inside Flush's transaction. SQLITE_STATIC means SQLite doesn't copy the text, so key and
// value must stay unchanged until the step is done; as entries of pending_ they do.
bool PrefStore::WriteOne(const std::string& key, const std::optional<Value>& value) {
    sqlite3_stmt* s = value ? upsert_ : erase_;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (value) {
        if (auto* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(s, 2, kInt);
            sqlite3_bind_int64(s, 3, *i);
        } else if (auto* f = std::get_if<float>(&*value)) {
            sqlite3_bind_int(s, 2, kFloat);
            sqlite3_bind_double(s, 3, double(*f));
        } else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_int(s, 2, kString);
            sqlite3_bind_text(s, 3, text.data(), int(text.size()), SQLITE_STATIC);
        }
    }
    int rc = sqlite3_step(s);
    // Ends the statement after an error as well, so it doesn't hold up the rollback. The result
    // was taken from the step before.
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

bool PrefStore::ReopenForWriting() {
    CloseFile();
    if (!OpenFile()) {
        CloseFile();
        return false;
    }
    readOnly_ = false;
    mark_.valid = false;
    // The file may be the one read at start, or one made empty by a failed open: all that is
    // known goes into it, so whatever it held, it ends up whole.
    if (clearAll_)
        committed_.clear();
    else
        for (auto& [key, value] : committed_)
            if (!pending_.count(key)) pending_.emplace(key, value);
    clearAll_ = false;
    MarkFile();
    return true;
}

bool PrefStore::Flush() {
    std::lock_guard lock(mutex_);
    return FlushLocked();
}

bool PrefStore::FlushLocked() {
    if (trouble_ == Trouble::Unreadable) {
        if (!clearAll_ && pending_.empty()) return true;
        if (!quietUnreadable_) Debug::LogError("preferences: " + file_.string() +
                        " could not be read; it is not written over (changes kept in memory)");
        quietUnreadable_ = true;
        return false;
    }
    if (db_ && !readOnly_ && !FileIntact()) RebuildFile();
    if (!clearAll_ && pending_.empty()) return true;
    // Tried again at every flush; the trouble is said once per kind (NoteTrouble).
    if (!db_ || readOnly_) {
        quiet_ = trouble_ != Trouble::None;
        bool reopened = ReopenForWriting();
        quiet_ = false;
        if (!reopened) {
            // Reading goes on from memory; the file stays as it was.
            int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
            NoteTrouble(WriteTroubleOf(file_, code), "changes kept for the next save");
            return false;
        }
    }
    quiet_ = trouble_ != Trouble::None;
    bool ok = Exec("BEGIN IMMEDIATE;");
    if (ok && clearAll_) {
        sqlite3_reset(eraseAll_);
        ok = sqlite3_step(eraseAll_) == SQLITE_DONE;
        sqlite3_reset(eraseAll_);
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
        ok = WriteOne(it->first, it->second);
    if (ok) ok = Exec("COMMIT;");
    quiet_ = false;
    if (!ok) {
        int code = sqlite3_extended_errcode(db_);
        if (trouble_ == Trouble::None)
            Debug::LogError("preferences: flush failed (" + SqliteError(db_) +
                            "); changes kept for the next one");
        std::string why = SqliteError(db_);
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK;");
        NoteTrouble(WriteTroubleOf(file_, code), why);
        // The next flush opens the file afresh: a connection that lost write access keeps it lost.
        readOnly_ = true;
        return false;
    }
    if (clearAll_) committed_.clear();
    for (auto& [key, value] : pending_) {
        if (value)
            committed_.insert_or_assign(key, std::move(*value));
        else
            committed_.erase(key);
    }
    pending_.clear();
    clearAll_ = false;
    if (afterCommitForTest_) afterCommitForTest_();
    MarkFile(true);
    NoteTrouble(Trouble::None, "");
    return true;
}

std::filesystem::path PrefStore::CopyFileOf(const std::filesystem::path& file) {
    return file.string() + ".last-good";
}

bool PrefStore::KeepCopy() {
    std::lock_guard lock(mutex_);
    if (!db_ || readOnly_ || trouble_ != Trouble::None) return false;
    std::filesystem::path copy = CopyFileOf(file_);
    std::filesystem::path temp = copy.string() + ".new";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    sqlite3* out = nullptr;
    bool ok = sqlite3_open_v2(temp.string().c_str(), &out,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK;
    if (ok) {
        // The online backup copies one consistent state of the file, committed rows only.
        sqlite3_backup* b = sqlite3_backup_init(out, "main", db_, "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(b) == SQLITE_OK && ok;
        // A single file with no log beside it: the copy is read as it stands.
        ok = ok && sqlite3_exec(out, "PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr) ==
                       SQLITE_OK;
    }
    std::string why = ok ? "" : SqliteError(out);
    sqlite3_close(out);
    if (ok) {
        int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok) why = std::strerror(errno);
    }
    if (ok) {
        std::filesystem::rename(temp, copy, ec);
        ok = !ec;
        if (ec) why = ec.message();
    }
    if (ok) {
        int dir = ::open(copy.parent_path().empty() ? "." : copy.parent_path().c_str(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    std::filesystem::remove(temp, ec);
    Debug::LogError("preferences: cannot write the last good copy " + copy.string() + " (" +
                    why + ")");
    return false;
}

// Merges the layers by the same rules as Find. The map sorts the keys and ordered_json keeps that
// order, so equal contents give equal output.
nlohmann::ordered_json PrefStore::ToJson() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, Value, std::less<>> all;
    if (!clearAll_) all = committed_;
    for (auto& [key, value] : pending_) {
        if (value)
            all.insert_or_assign(key, *value);
        else
            all.erase(key);
    }
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto& [key, value] : all) {
        if (auto* i = std::get_if<int>(&value))
            out[key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            out[key] = ShortestDouble(*f);
        else
            out[key] = std::get<std::string>(value);
    }
    return out;
}

// ---- the app's store ----

namespace PlayerPrefs {

namespace {
// Created on first use, which avoids depending on the order of static initialisation. Access it
// with SlotMutex held.
std::unique_ptr<PrefStore>& Slot() {
    static std::unique_ptr<PrefStore> store;
    return store;
}
std::mutex& SlotMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

std::filesystem::path DefaultFile() {
    return Storage::DataDirectory() / "prefs.sqlite";
}

// Opens the file on first use, even for a read. The lock covers the lookup, not the use of the
// result: the reference is good until Reopen or Shutdown.
PrefStore& Store() {
    std::lock_guard lock(SlotMutex());
    auto& s = Slot();
    if (!s) s = std::make_unique<PrefStore>(DefaultFile());
    return *s;
}

// Discards unsaved changes; the next use loads the file again.
void Reopen() {
    std::lock_guard lock(SlotMutex());
    Slot().reset();
}

void Shutdown() {
    std::lock_guard lock(SlotMutex());
    if (Slot() && Slot()->Flush()) Slot()->KeepCopy();
    Slot().reset();
}

void SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
int GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}
float GetFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
std::string GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
bool HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void DeleteAll() {
    Store().DeleteAll();
}
bool Save() {
    bool ok = Store().Flush();
    if (ok) Storage::Persist();
    return ok;
}
bool KeepCopy() {
    return Store().KeepCopy();
}

}  // namespace PlayerPrefs

}  // namespace engine
