/*
 * Keeps events in one SQLite file through a single connection. The constructor opens the file and
 * creates the schema; if either fails, the handle is closed and the reason kept. Insert writes a
 * batch in one transaction, Report gathers figures with four queries and hands them to MakeReport,
 * and Export streams the rows as JSON lines. These three hold the same mutex for their whole run,
 * so they take turns on the connection.
 */
#include "sqlite_store.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace ops {

namespace {

// The primary key is what makes a repeated row detectable. WITHOUT ROWID stores the table in that
// key's order, the order Export and the segment query read in.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " install TEXT NOT NULL,"
    " seq INTEGER NOT NULL,"
    " day TEXT NOT NULL,"
    " time TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " value TEXT NOT NULL,"
    " params TEXT NOT NULL,"
    " app_version TEXT NOT NULL,"
    " PRIMARY KEY(install, seq)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS events_by_day ON events(day);";

// Owns one prepared statement for a scope. If preparing fails, `s` stays null and callers must
// test it; finalizing null does nothing.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
};

std::string Text(sqlite3_stmt* s, int c) {
    const unsigned char* t = sqlite3_column_text(s, c);
    // SQL NULL becomes an empty string. The length comes from SQLite, so text holding a zero byte
    // is not cut short.
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, c))) : "";
}

void Bind(sqlite3_stmt* s, int i, const std::string& v) {
    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the string must live
    // unchanged until the statement has run; a temporary would not do.
    sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_STATIC);
}

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and must be closed, so
        // the message is copied first.
        openError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // Waits up to 5 seconds for another connection's lock before giving up.
    sqlite3_busy_timeout(db_, 5000);
    char* err = nullptr;
    // WAL with normal sync: a committed batch survives the service being killed at any moment.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                     &err) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        openError_ = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

SqliteStore::~SqliteStore() { sqlite3_close(db_); }

bool SqliteStore::Insert(const std::vector<Row>& rows, std::string& error) {
    std::lock_guard lock(mutex_);
    // Takes the write lock at the start, so a conflict with another writer shows up here and not
    // halfway through the batch.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    // A row already there (a batch sent again after a lost answer) is left as it is.
    Stmt insert(db_, "INSERT OR IGNORE INTO events(install, seq, day, time, kind, name, value, "
                     "params, app_version) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9);");
    bool ok = insert.s != nullptr;
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        const Row& r = rows[i];
        // A statement that has run must be reset before it can be bound again; on the first pass
        // this changes nothing. All nine parameters are rebound, so no value carries over from the
        // previous row.
        sqlite3_reset(insert.s);
        Bind(insert.s, 1, r.install);
        sqlite3_bind_int64(insert.s, 2, int64_t(r.seq));
        Bind(insert.s, 3, r.day);
        Bind(insert.s, 4, r.time);
        Bind(insert.s, 5, r.kind);
        Bind(insert.s, 6, r.name);
        Bind(insert.s, 7, r.value);
        Bind(insert.s, 8, r.params);
        Bind(insert.s, 9, r.appVersion);
        // An ignored duplicate also ends in SQLITE_DONE, so sending a batch again succeeds.
        ok = sqlite3_step(insert.s) == SQLITE_DONE;
    }
    if (ok) ok = sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // Read before the rollback, which would replace the connection's last error. The rollback
        // then leaves none of the batch behind.
        error = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    return ok;
}

std::optional<ReportData> SqliteStore::Report(std::string& error) {
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> segmentOf;
    {
        // Rows arrive in seq order and later ones overwrite earlier ones, so an install's latest
        // segment wins: A at seq 3 and B at seq 9 gives B.
        Stmt s(db_, "SELECT install, value FROM events WHERE kind = 'user_property' AND "
                    "name = 'test_segment' ORDER BY install, seq;");
        while (s.s && sqlite3_step(s.s) == SQLITE_ROW) segmentOf[Text(s.s, 0)] = Text(s.s, 1);
    }
    std::vector<InstallDay> days;
    {
        Stmt s(db_, "SELECT day, install, count(*) FROM events WHERE kind = 'event' "
                    "GROUP BY day, install;");
        while (s.s && sqlite3_step(s.s) == SQLITE_ROW)
            days.push_back({Text(s.s, 0), Text(s.s, 1), sqlite3_column_int64(s.s, 2)});
    }
    std::map<std::string, int64_t> funnel;
    {
        // Counts installs, not starts: one that begins level 05 three times adds 1. Events without
        // a level_id are left out.
        Stmt s(db_, "SELECT json_extract(params, '$.level_id') AS level, count(DISTINCT install) "
                    "FROM events WHERE kind = 'event' AND name = 'level_start' AND level IS NOT NULL "
                    "GROUP BY level;");
        while (s.s && sqlite3_step(s.s) == SQLITE_ROW)
            funnel[Text(s.s, 0)] = sqlite3_column_int64(s.s, 1);
    }
    int64_t installs = 0;
    {
        Stmt s(db_, "SELECT count(DISTINCT install) FROM events;");
        // This aggregate returns one row even for an empty table, with 0, so getting no row means
        // the query failed. Every kind of row counts here, including installs that sent only user
        // properties.
        if (!s.s || sqlite3_step(s.s) != SQLITE_ROW) {
            error = sqlite3_errmsg(db_);
            return std::nullopt;
        }
        installs = sqlite3_column_int64(s.s, 0);
    }
    return MakeReport(segmentOf, days, funnel, installs);
}

bool SqliteStore::Export(std::ostream& out, std::string& error) {
    std::lock_guard lock(mutex_);
    Stmt s(db_, "SELECT install, seq, time, kind, name, value, params FROM events "
                "ORDER BY install, seq;");
    if (!s.s) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    while (sqlite3_step(s.s) == SQLITE_ROW) {
        std::string params = Text(s.s, 6);
        // The ordered JSON type keeps keys as written here; the plain one would sort them.
        nlohmann::ordered_json line = {{"install", Text(s.s, 0)}, {"seq", sqlite3_column_int64(s.s, 1)},
                                       {"time", Text(s.s, 2)},    {"kind", Text(s.s, 3)},
                                       {"name", Text(s.s, 4)},    {"value", Text(s.s, 5)}};
        // The stored text is parsed so that it appears as nested JSON and not as a quoted string;
        // empty text becomes {}.
        line["params"] = params.empty() ? nlohmann::ordered_json::object()
                                        : nlohmann::ordered_json::parse(params, nullptr, false);
        out << line.dump() << '\n';
    }
    return true;
}

}  // namespace ops
