/*
 * Keeps analytics entries in a local SQLite file and reads them back. The store opens lazily: the
 * first call that needs it goes through EnsureOpenLocked, which also sets a damaged file aside and
 * salvages its rows. Events, user properties, user ids and screens all end in Insert, which writes
 * one transaction per entry. One mutex covers the connection, its prepared statements and the file
 * path, and a second covers the list of worker threads. ReadAll and DumpJsonLines stand apart from
 * the service, working on a file through a read-only connection of their own.
 */
#include "platform/analytics.h"

#include "platform/analytics_upload.h"

#include <sqlite3.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/log.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace engine::Analytics {

namespace {

// Runs at each open, so it must stay harmless on an existing store. The value column of
// event_params has no declared type, so SQLite keeps each value as it was bound: an integer stays
// an integer and a real stays a real. In records the value may be NULL, which is how events are
// stored.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records("
    " id INTEGER PRIMARY KEY,"
    " time_utc TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " value TEXT);"
    "CREATE TABLE IF NOT EXISTS event_params("
    " record_id INTEGER NOT NULL REFERENCES records(id),"
    " position INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " type TEXT NOT NULL CHECK(type IN ('text', 'integer', 'real')),"
    " value NOT NULL,"
    " PRIMARY KEY(record_id, position)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS upload_state(key TEXT PRIMARY KEY, value TEXT NOT NULL);";

std::string TimeText(DateTime utc) {
    // The remainder is the part of the second already gone, in ticks, and 10'000 ticks make a
    // millisecond: 1'234'567 ticks left over give 123, written as ".123Z". The fixed width lets
    // the texts sort in time order.
    int64_t ms = (utc.ticks % DateTime::kTicksPerSecond) / 10'000;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.Year(), utc.Month(),
                  utc.Day(), utc.Hour(), utc.Minute(), utc.Second(), int(ms));
    return buf;
}

// A NULL column reads as an empty string. The byte count is asked for after the text, so it
// measures the UTF-8 form, and text with zero bytes inside comes back whole.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? std::string(reinterpret_cast<const char*>(t),
                           size_t(sqlite3_column_bytes(s, column)))
             : std::string();
}

// Finalizes its statement at the end of the scope. It must go before its connection is closed,
// because sqlite3_close refuses to close while statements are open; the inner blocks in the
// readers below see to that.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

// Runs one or more statements separated by semicolons and stops at the first that fails. SQLite
// may leave err null, hence the second source for the message; sqlite3_free accepts null.
bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Debug::LogError(std::string("analytics store: ") + (err ? err : sqlite3_errmsg(db)));
    sqlite3_free(err);
    return false;
}

// Whether the opened store reads through (a quick look at every page, once per open): damage
// past the first page otherwise shows only when an event is written.
bool IntactStore(sqlite3* db, bool& damaged) {
    Statement q;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &q.s, nullptr) != SQLITE_OK) {
        damaged = true;
        return false;
    }
    int rc = sqlite3_step(q.s);
    // An intact store answers with the single row "ok". Damage usually comes back as a row of text
    // and not as an error code, so the caller needs this flag as well as the connection's error
    // code.
    damaged = rc != SQLITE_ROW || ColumnText(q.s, 0) != "ok";
    if (damaged)
        Debug::LogError(std::string("analytics store: ") +
                        (rc == SQLITE_ROW ? ColumnText(q.s, 0) : sqlite3_errmsg(db)));
    return !damaged;
}

// "<file>.corrupt-<n>", the first that is free.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::filesystem::path p = file.string() + ".corrupt-" + std::to_string(n);
        // A failed lookup also returns false from exists, so the loop ends there too and the
        // rename that follows reports the trouble.
        if (!std::filesystem::exists(p, ec)) return p;
    }
}

// Copies every row that still reads in the damaged store `from` into the new store `to`, table
// by table, up to the first damage in each. The number of records kept.
int SalvageRows(sqlite3* to, const std::filesystem::path& from) {
    sqlite3* old = nullptr;
    std::string uri = "file:" + from.string() + "?immutable=1";
    // The immutable flag tells SQLite that the file will not change, so it takes no locks on it.
    // Even a failed open can leave a handle that has to be closed. With 0 returned, the new store
    // simply stays empty.
    if (sqlite3_open_v2(uri.c_str(), &old, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(old);
        return 0;
    }
    int records = 0;
    struct Table {
        const char* select;
        const char* insert;
        int columns;
        bool isRecords;
    };
    static constexpr Table kTables[] = {
        {"SELECT id, time_utc, kind, name, value FROM records ORDER BY id;",
         "INSERT OR IGNORE INTO records VALUES(?1, ?2, ?3, ?4, ?5);", 5, true},
        {"SELECT record_id, position, name, type, value FROM event_params;",
         "INSERT OR IGNORE INTO event_params VALUES(?1, ?2, ?3, ?4, ?5);", 5, false},
        {"SELECT key, value FROM upload_state;",
         "INSERT OR IGNORE INTO upload_state VALUES(?1, ?2);", 2, false},
    };
    // One transaction for all tables; otherwise each inserted row would be committed on its own.
    Exec(to, "BEGIN;");
    for (const Table& t : kTables) {
        Statement read, write;
        // A table that cannot be read at all is passed over, so the others still get their turn.
        if (sqlite3_prepare_v2(old, t.select, -1, &read.s, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(to, t.insert, -1, &write.s, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(read.s) == SQLITE_ROW) {
            // Binding the column's value object carries its type over, so integers and reals do
            // not turn into text. The column count matches the placeholders, so no binding is left
            // from the row before.
            for (int c = 0; c < t.columns; ++c)
                sqlite3_bind_value(write.s, c + 1, sqlite3_column_value(read.s, c));
            if (sqlite3_step(write.s) == SQLITE_DONE && t.isRecords) ++records;
            sqlite3_reset(write.s);
        }
    }
    Exec(to, "COMMIT;");
    sqlite3_close(old);
    return records;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only for a number outside the enumerators. With no default case, compilers can warn
    // when a new status is not handled above.
    return "UnavailableOther";
}

// The workers hold a pointer to this service, and destroying a thread that was not joined ends the
// program, so Close has to wait for them first.
AnalyticsService::~AnalyticsService() {
    Close();
}

// Only notes the path; the file is opened by the next call that needs it. The flag lets the chosen
// path outlive the next Close.
void AnalyticsService::SetFile(std::filesystem::path file) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    file_ = std::move(file);
    fileChosen_ = true;
}

std::filesystem::path AnalyticsService::file() {
    std::lock_guard lock(mutex_);
    if (file_.empty()) file_ = DefaultFile();
    return file_;
}

// The caller must hold mutex_. Returns at once when the store is open; otherwise opens it, checks
// it, creates the tables and prepares both inserts. Any failing step closes everything again, so
// db_ is non-null only for a store that is ready for use.
bool AnalyticsService::EnsureOpenLocked() {
    if (db_) return true;
    bool damaged = false;
    if (file_.empty()) file_ = DefaultFile();
    // NOMUTEX turns off SQLite's own locking of the connection, which is why every use of db_ has
    // to happen under mutex_.
    bool ok = sqlite3_open_v2(file_.string().c_str(), &db_,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db_, 2000);
        // Losing the last events to a power cut is acceptable; a torn file is not, and WAL
        // with normal sync gives exactly that.
        ok = Exec(db_, "PRAGMA journal_mode=WAL;") && IntactStore(db_, damaged) &&
             Exec(db_, "PRAGMA synchronous=NORMAL;") &&
             Exec(db_, kSchema) &&
             sqlite3_prepare_v2(db_,
                                "INSERT INTO records(time_utc, kind, name, value) "
                                "VALUES(?1, ?2, ?3, ?4);",
                                -1, &insertRecord_, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db_,
                                "INSERT INTO event_params(record_id, position, name, type, value) "
                                "VALUES(?1, ?2, ?3, ?4, ?5);",
                                -1, &insertParam_, nullptr) == SQLITE_OK;
    }
    if (!ok) {
        // The low byte of an extended code is the primary code: 267, a special case of corruption,
        // gives 11, which is SQLITE_CORRUPT. It must be read before CloseLocked drops the
        // connection.
        int code = db_ ? sqlite3_extended_errcode(db_) & 0xff : SQLITE_CANTOPEN;
        damaged = damaged || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        // The flag limits this message to the first of a row of failures, since each later entry
        // tries to open the store again. A successful open resets it.
        if (!openFailed_ && !damaged)
            Debug::LogError("analytics store: cannot open " + file_.string() + ": " +
                            (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        openFailed_ = true;
        CloseLocked();
        // A damaged store would keep analytics off for good: it is set aside and a new one
        // started with every record that still reads.
        if (damaged && !settingAside_) {
            std::error_code ec;
            std::filesystem::path aside = FreeAsideName(file_);
            std::filesystem::rename(file_, aside, ec);
            if (ec) return false;
            // The side files move along with the store, so the new database does not start next to
            // the old one's log.
            for (const char* suffix : {"-wal", "-shm"}) {
                std::error_code ignored;
                std::filesystem::path side = file_.string() + suffix;
                if (std::filesystem::exists(side, ignored))
                    std::filesystem::rename(side, aside.string() + suffix, ignored);
            }
            // Stops the nested call from setting a file aside in its turn: if the new store is
            // damaged too, that call returns false and the recursion ends at one level.
            settingAside_ = true;
            bool reopened = EnsureOpenLocked();
            settingAside_ = false;
            if (!reopened) return false;
            int kept = SalvageRows(db_, aside);
            Debug::LogError("analytics store: " + file_.string() + " was damaged; kept as " +
                            aside.string() + ", a new one started with the " +
                            std::to_string(kept) + " records that still read");
            return true;
        }
        return false;
    }
    openFailed_ = false;
    return true;
}

void AnalyticsService::CloseLocked() {
    // Statements go before the connection, which would otherwise refuse to close. Finalizing null
    // does nothing, so this also works after an open that failed halfway.
    sqlite3_finalize(insertRecord_);
    sqlite3_finalize(insertParam_);
    insertRecord_ = insertParam_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Must not run on one of the workers, since a thread cannot join itself.
void AnalyticsService::WaitForAnswers() {
    // Answers still on their way may call back into the service, so they are waited for with
    // no lock of ours held.
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (auto& w : workers)
        if (w.joinable()) w.join();
}

// The wait comes before taking mutex_, because a running check needs that mutex to finish; the
// other order would deadlock. Afterwards the service is as new and the next call opens the store
// again.
void AnalyticsService::Close() {
    WaitForAnswers();
    std::lock_guard lock(mutex_);
    CloseLocked();
    // A default path is forgotten, so the data folder is looked up afresh next time. A path from
    // SetFile stays through this call, but with the flag cleared the next Close drops it.
    if (!fileChosen_) file_.clear();
    fileChosen_ = false;
    collectionEnabled_ = true;
    openFailed_ = false;
}

// Opens the store as the check and passes the outcome to `done`. In threaded builds `done` runs on
// the worker thread, so it must not assume the main one.
void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    {
        // The data folder is resolved here, on the caller's thread.
        std::lock_guard lock(mutex_);
        if (file_.empty()) file_ = DefaultFile();
    }
    auto check = [this, done = std::move(done)] {
        DependencyStatus status;
        {
            std::lock_guard inner(mutex_);
            status = EnsureOpenLocked() ? DependencyStatus::Available
                                        : DependencyStatus::UnavailableOther;
        }
        // Called after the inner lock is released, so the callback can use the service itself.
        if (done) done(status);
    };
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the check runs at the start of the next frame.
    if (World::HasCurrent()) {
        World::Current().PostToMainThread(std::move(check));
        return;
    }
    // With no world there is no next frame, so `done` runs before this call returns.
    check();
#else
    // A finished thread stays in the list until WaitForAnswers joins it.
    std::lock_guard lock(workersMutex_);
    workers_.emplace_back(std::move(check));
#endif
}

// Empty when the store cannot be opened.
std::string AnalyticsService::InstallId() {
    std::lock_guard lock(mutex_);
    if (!EnsureOpenLocked()) return "";
    return EnsureInstallId(db_);
}

// Writes one record and its parameters as a unit: all of it is kept or none. A non-null `params`
// marks an event, even when the list is empty, and then `value` is ignored and stored as NULL.
// With collection off it returns before the store is opened or created.
bool AnalyticsService::Insert(std::string_view kind, std::string_view name, std::string_view value,
                              const std::vector<Parameter>* params, DateTime utc) {
    std::lock_guard lock(mutex_);
    if (!collectionEnabled_) return false;
    if (!EnsureOpenLocked()) return false;
    std::string time = TimeText(utc);
    bool ok = Exec(db_, "BEGIN;");
    if (ok) {
        sqlite3_reset(insertRecord_);
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying. They only have to
        // last until the step, and every placeholder is bound anew before the next one.
        sqlite3_bind_text(insertRecord_, 1, time.data(), int(time.size()), SQLITE_STATIC);
        sqlite3_bind_text(insertRecord_, 2, kind.data(), int(kind.size()), SQLITE_STATIC);
        sqlite3_bind_text(insertRecord_, 3, name.data(), int(name.size()), SQLITE_STATIC);
        if (params)
            sqlite3_bind_null(insertRecord_, 4);
        else
            sqlite3_bind_text(insertRecord_, 4, value.data(), int(value.size()), SQLITE_STATIC);
        ok = sqlite3_step(insertRecord_) == SQLITE_DONE;
        sqlite3_reset(insertRecord_);
    }
    // The id column is the table's rowid, so this is the new record's id, which ties the
    // parameters to it.
    int64_t id = ok ? sqlite3_last_insert_rowid(db_) : 0;
    // The index becomes the position, which keeps the order and makes the key unique. For level =
    // 3 and mode = "hard" the rows are (id, 0, level, integer, 3) and (id, 1, mode, text, hard).
    for (size_t i = 0; ok && params && i < params->size(); ++i) {
        const Parameter& p = (*params)[i];
        sqlite3_stmt* s = insertParam_;
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, id);
        sqlite3_bind_int64(s, 2, int64_t(i));
        sqlite3_bind_text(s, 3, p.name.data(), int(p.name.size()), SQLITE_STATIC);
        if (auto* text = std::get_if<std::string>(&p.value)) {
            sqlite3_bind_text(s, 4, "text", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 5, text->data(), int(text->size()), SQLITE_STATIC);
        } else if (auto* n = std::get_if<int64_t>(&p.value)) {
            sqlite3_bind_text(s, 4, "integer", -1, SQLITE_STATIC);
            sqlite3_bind_int64(s, 5, *n);
        } else {
            // Takes whatever is neither text nor integer as a double; another alternative in the
            // variant would make std::get throw here, and the table's CHECK would need its type
            // name too.
            sqlite3_bind_text(s, 4, "real", -1, SQLITE_STATIC);
            sqlite3_bind_double(s, 5, std::get<double>(p.value));
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
    }
    if (ok) ok = Exec(db_, "COMMIT;");
    // Only after the commit, so that what is persisted includes this entry.
    if (ok) Storage::Persist();
    if (!ok) {
        // Logged before the rollback, which would replace the connection's error message.
        Debug::LogError("analytics store: cannot keep " + std::string(kind) + " " +
                        std::string(name) + ": " + sqlite3_errmsg(db_));
        // Autocommit is off only inside a transaction. SQLite ends one by itself on some errors,
        // and BEGIN may have failed; a ROLLBACK would then be an error of its own.
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK;");
    }
    return ok;
}

void AnalyticsService::LogEvent(std::string_view name, const std::vector<Parameter>& params,
                                DateTime utc) {
    Insert("event", name, {}, &params, utc);
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value,
                                       DateTime utc) {
    Insert("user_property", name, value, nullptr, utc);
}

// The name column may not be NULL, so the kind is repeated there and the id goes into the value.
void AnalyticsService::SetUserId(std::string_view userId, DateTime utc) {
    Insert("user_id", "user_id", userId, nullptr, utc);
}

void AnalyticsService::SetCurrentScreen(std::string_view screenName, std::string_view screenClass,
                                        DateTime utc) {
    Insert("screen", screenName, screenClass, nullptr, utc);
}

// Entries made while this is off are dropped, not queued; those already stored stay.
void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

// Built at the first call and destroyed at program exit, where the destructor joins the remaining
// workers.
AnalyticsService& Service() {
    static AnalyticsService service;
    return service;
}

std::filesystem::path DefaultFile() {
    return Storage::DataDirectory() / "analytics.sqlite";
}

// A missing file is an empty list, while nullopt means the file could not be looked up or read. A
// failure partway discards the rows read so far.
std::optional<std::vector<StoredRecord>> ReadAll(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (!ec) return std::vector<StoredRecord>{};
        Debug::LogError("analytics store: cannot read " + file.string() + ": " + ec.message());
        return std::nullopt;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Debug::LogError("analytics store: cannot read " + file.string());
        sqlite3_close(db);
        return std::nullopt;
    }
    std::vector<StoredRecord> out;
    bool ok = true;
    {
        Statement q;
        ok = sqlite3_prepare_v2(db,
                                "SELECT id, time_utc, kind, name, value FROM records ORDER BY id;",
                                -1, &q.s, nullptr) == SQLITE_OK;
        int rc = SQLITE_DONE;
        while (ok && (rc = sqlite3_step(q.s)) == SQLITE_ROW)
            out.push_back({sqlite3_column_int64(q.s, 0),
                           ColumnText(q.s, 1),
                           ColumnText(q.s, 2),
                           ColumnText(q.s, 3),
                           ColumnText(q.s, 4),
                           {}});
        // The loop also ends on an error, so only SQLITE_DONE proves that all rows were read.
        ok = ok && rc == SQLITE_DONE;
    }
    if (ok) {
        Statement q;
        ok = sqlite3_prepare_v2(db,
                                "SELECT record_id, name, type, value FROM event_params "
                                "ORDER BY record_id, position;",
                                -1, &q.s, nullptr) == SQLITE_OK;
        size_t at = 0;  // both lists are in id order, so one walk pairs them
        int rc = SQLITE_DONE;
        while (ok && (rc = sqlite3_step(q.s)) == SQLITE_ROW) {
            int64_t id = sqlite3_column_int64(q.s, 0);
            while (at < out.size() && out[at].id < id) ++at;
            // Skips parameters that have no record. With records 1, 2, 4 and parameters of 2, 3,
            // 4, the walk stops at 2, moves on to 4 for the 3 and skips it, then pairs the 4.
            if (at == out.size() || out[at].id != id) continue;
            std::string name = ColumnText(q.s, 1), type = ColumnText(q.s, 2);
            if (type == "integer")
                out[at].params.emplace_back(name, int64_t(sqlite3_column_int64(q.s, 3)));
            else if (type == "real")
                out[at].params.emplace_back(name, sqlite3_column_double(q.s, 3));
            else
                out[at].params.emplace_back(name, ColumnText(q.s, 3));
        }
        ok = ok && rc == SQLITE_DONE;
    }
    if (!ok)
        Debug::LogError("analytics store: cannot read " + file.string() + ": " +
                        sqlite3_errmsg(db));
    sqlite3_close(db);
    if (!ok) return std::nullopt;
    return out;
}

// Everything is read before the first line is written, so a store that cannot be read leaves `out`
// untouched. Events carry a params object, even an empty one; other kinds carry a value.
bool DumpJsonLines(const std::filesystem::path& file, std::ostream& out) {
    auto records = ReadAll(file);
    if (!records) return false;
    for (const StoredRecord& r : *records) {
        nlohmann::ordered_json line;
        line["id"] = r.id;
        line["time"] = r.time;
        line["kind"] = r.kind;
        line["name"] = r.name;
        if (r.kind == "event") {
            nlohmann::ordered_json params = nlohmann::ordered_json::object();
            // Names become keys, so of two parameters with the same name the later value stays.
            for (const Parameter& p : r.params)
                std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
            line["params"] = std::move(params);
        } else {
            line["value"] = r.value;
        }
        out << line.dump() << '\n';
    }
    // False when a write to the stream failed.
    return bool(out);
}

}  // namespace engine::Analytics
