#include "platform/prefs.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/log.h"
#include "platform/storage.h"

namespace engine {

namespace {

enum Kind { kInt = 0, kFloat = 1, kString = 2 };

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
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return double(f);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path p = file.string() + ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(p, ec)) return p;
    }
}

}  // namespace

PrefStore::PrefStore(std::filesystem::path file) : file_(std::move(file)) {
    if (OpenFile() && LoadAll()) {
        MarkFile();
        return;
    }
    int code = db_ ? sqlite3_extended_errcode(db_) & 0xff : SQLITE_CANTOPEN;
    CloseFile();
    committed_.clear();
    if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) {
        Debug::LogError("preferences: cannot open " + file_.string() +
                        "; changes will not be kept this run");
        return;
    }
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
    Debug::LogError("preferences: " + file_.string() + " is not a readable store; kept as " +
                    aside.string() + " and a new one started");
    if (ec || !OpenFile() || !LoadAll()) {
        CloseFile();
        committed_.clear();
        Debug::LogError("preferences: cannot make a new store at " + file_.string() +
                        "; changes will not be kept this run");
        return;
    }
    MarkFile();
}

namespace {
bool StatFile(const std::filesystem::path& file, struct stat& st) {
    return ::stat(file.c_str(), &st) == 0;
}
}  // namespace

void PrefStore::MarkFile() {
    struct stat st {};
    mark_.valid = StatFile(file_, st);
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
    if ((unsigned long long)st.st_dev != mark_.device ||
        (unsigned long long)st.st_ino != mark_.inode ||
        (unsigned long long)st.st_size < mark_.size)
        return false;
    // A store that has written anything has its header on disk; one read through the file
    // we keep open (timestamps are too coarse to tell our writes from someone else's).
    if (st.st_size == 0) return mark_.size == 0;
    if (mark_.fd < 0) return true;
    static const char kMagic[16] = "SQLite format 3";
    char head[16] = {};
    ssize_t got = ::pread(mark_.fd, head, sizeof head, 0);
    return got == ssize_t(sizeof head) && std::memcmp(head, kMagic, sizeof head) == 0;
}

void PrefStore::RebuildFile() {
    Debug::LogError("preferences: " + file_.string() +
                    " was removed or damaged while in use; writing it again from memory");
    CloseFile();
    std::error_code ec;
    bool mainThere = std::filesystem::exists(file_, ec);
    std::filesystem::path aside = FreeAsideName(file_);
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
    clearAll_ = false;
    MarkFile();
}

PrefStore::~PrefStore() {
    CloseFile();
}

bool PrefStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Debug::LogError(std::string("preferences: ") + (err ? err : SqliteError(db_)));
    sqlite3_free(err);
    return false;
}

bool PrefStore::OpenFile() {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.string().c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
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

bool PrefStore::LoadAll() {
    Statement q;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs;", -1, &q.s, nullptr) !=
        SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0)),
                        size_t(sqlite3_column_bytes(q.s, 0)));
        switch (sqlite3_column_int(q.s, 1)) {
            case kInt:
                committed_[key] = int(sqlite3_column_int64(q.s, 2));
                break;
            case kFloat:
                committed_[key] = float(sqlite3_column_double(q.s, 2));
                break;
            case kString: {
                const unsigned char* text = sqlite3_column_text(q.s, 2);
                committed_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                              size_t(sqlite3_column_bytes(q.s, 2)));
                break;
            }
            default:
                Debug::LogWarning("preferences: key " + key + " has an unknown kind; skipped");
        }
    }
    return rc == SQLITE_DONE;
}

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

void PrefStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    clearAll_ = true;
}

bool PrefStore::HasPendingChanges() const {
    std::lock_guard lock(mutex_);
    return clearAll_ || !pending_.empty();
}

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
    sqlite3_reset(s);
    return rc == SQLITE_DONE;
}

bool PrefStore::Flush() {
    std::lock_guard lock(mutex_);
    if (db_ && !FileIntact()) RebuildFile();
    if (!clearAll_ && pending_.empty()) return true;
    if (!db_) {
        Debug::LogError("preferences: no store file; changes not saved");
        return false;
    }
    bool ok = Exec("BEGIN IMMEDIATE;");
    if (ok && clearAll_) {
        sqlite3_reset(eraseAll_);
        ok = sqlite3_step(eraseAll_) == SQLITE_DONE;
        sqlite3_reset(eraseAll_);
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
        ok = WriteOne(it->first, it->second);
    if (ok) ok = Exec("COMMIT;");
    if (!ok) {
        Debug::LogError("preferences: flush failed (" + SqliteError(db_) +
                        "); changes kept for the next one");
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK;");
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
    MarkFile();
    return true;
}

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

PrefStore& Store() {
    std::lock_guard lock(SlotMutex());
    auto& s = Slot();
    if (!s) s = std::make_unique<PrefStore>(DefaultFile());
    return *s;
}

void Reopen() {
    std::lock_guard lock(SlotMutex());
    Slot().reset();
}

void Shutdown() {
    std::lock_guard lock(SlotMutex());
    if (Slot()) Slot()->Flush();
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

}  // namespace PlayerPrefs

}  // namespace engine
