/*
 * Reads unsent rows from the SQLite store and posts them to a collector as JSON batches over
 * libcurl. Run() repeats UploadOnce() on a worker thread and picks its pause from the result;
 * Stop() joins that worker, then drains on the calling thread, so the two do not overlap.
 * UploadOnce() and PendingRows() each open their own connection. Progress lives in the store's
 * `upload_state` table as `sent_through`, moved only after a 200 answer, so a failure at an
 * earlier step leaves the same rows to be picked again.
 */
#include "platform/analytics_upload.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/log.h"
#include "platform/settings.h"

namespace engine::Analytics {

namespace {

// Closes even after a failed open, since SQLite usually hands out a handle then too. Declare it
// before any Stmt on it: destruction runs in reverse, and sqlite3_close refuses while statements
// are unfinalized.
struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close(db); }
};

// A statement that fails to prepare leaves `s` null, which callers test before binding; finalizing
// null does nothing.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Stmt() { sqlite3_finalize(s); }
};

std::string Text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    // The byte count is asked for after the text call, so it measures the UTF-8 form and keeps
    // embedded zero bytes. SQL NULL becomes an empty string.
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, column)))
             : std::string();
}

// The game's service makes the file (in WAL mode, with every table); until it has, there is
// nothing to send, and opening it here first would race that set-up.
bool Open(const std::filesystem::path& file, Db& db) {
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty store. NOMUTEX
    // requires that one connection is not used by two threads at once.
    if (sqlite3_open_v2(file.string().c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db.db, 2000);
    return true;
}

std::optional<std::string> StateValue(sqlite3* db, const char* key) {
    Stmt s(db, "SELECT value FROM upload_state WHERE key = ?1;");
    if (!s.s) return std::nullopt;
    // SQLITE_STATIC makes no copy, so the key must outlive the statement; here both end within the
    // call.
    sqlite3_bind_text(s.s, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(s.s) != SQLITE_ROW) return std::nullopt;
    return Text(s.s, 0);
}

// Inserts or overwrites in one statement; the conflict clause needs `key` to be unique in the
// table.
bool SetStateValue(sqlite3* db, const char* key, const std::string& value) {
    Stmt s(db, "INSERT INTO upload_state(key, value) VALUES(?1, ?2) "
               "ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
    if (!s.s) return false;
    sqlite3_bind_text(s.s, 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_text(s.s, 2, value.data(), int(value.size()), SQLITE_STATIC);
    return sqlite3_step(s.s) == SQLITE_DONE;
}

std::string NewInstallId() {
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    std::string id;
    // The low four bits pick one digit, e.g. 0x2b & 15 = 11 gives 'b'; 32 digits carry 128 bits.
    for (int i = 0; i < 32; ++i) id += kHex[rd() & 15u];
    return id;
}

}  // namespace

std::string EnsureInstallId(sqlite3* db) {
    // IMMEDIATE takes the write lock before the read, so a second caller waits and then finds the
    // first one's id. BEGIN fails inside an open transaction, so the caller must not have one.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) return "";
    std::optional<std::string> id = StateValue(db, "install_id");
    if (!id) {
        id = NewInstallId();
        // An empty id marks the failed write and selects ROLLBACK below.
        if (!SetStateValue(db, "install_id", *id)) id = "";
    }
    sqlite3_exec(db, id->empty() ? "ROLLBACK;" : "COMMIT;", nullptr, nullptr, nullptr);
    return *id;
}

namespace {

// 0 until a batch has been confirmed, so the `id > ?1` queries then start from the first row.
int64_t SentThrough(sqlite3* db) {
    std::optional<std::string> v = StateValue(db, "sent_through");
    return v ? std::strtoll(v->c_str(), nullptr, 10) : 0;
}

// The file can exist before its tables do; callers treat that as an empty queue.
bool HasRecordsTable(sqlite3* db) {
    Stmt s(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'records';");
    return s.s && sqlite3_step(s.s) == SQLITE_ROW;
}

#ifndef __EMSCRIPTEN__
size_t CollectBody(char* data, size_t size, size_t n, void* out) {
    // libcurl may deliver the body in several pieces, so each is appended. Returning any count
    // other than the one received would abort the transfer.
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

size_t CollectHeader(char* data, size_t size, size_t n, void* out) {
    // The data is not zero-terminated, hence the copy. Header names ignore case, so the lowered
    // copy is matched, and the number is read after the 12 characters of the name and colon:
    // "Retry-After: 30" gives 30.
    std::string line(data, size * n);
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.rfind("retry-after:", 0) == 0)
        *static_cast<std::optional<double>*>(out) = std::strtod(line.c_str() + 12, nullptr);
    return size * n;
}
#endif

}  // namespace

Uploader::Uploader(Config config) : config_(std::move(config)) {}

Uploader::~Uploader() { Stop(); }

int64_t Uploader::PendingRows() {
    Db db;
    if (!Open(config_.storeFile, db) || !HasRecordsTable(db.db)) return 0;
    Stmt s(db.db, "SELECT count(*) FROM records WHERE id > ?1;");
    if (!s.s) return 0;
    sqlite3_bind_int64(s.s, 1, SentThrough(db.db));
    return sqlite3_step(s.s) == SQLITE_ROW ? sqlite3_column_int64(s.s, 0) : 0;
}

Uploader::Result Uploader::UploadOnce() {
    Db db;
    if (!Open(config_.storeFile, db) || !HasRecordsTable(db.db)) return Result::NothingToSend;
    // Done before the read transaction below, because it begins one of its own.
    std::string install = EnsureInstallId(db.db);
    if (install.empty()) return Result::StoreError;

    // One read transaction: the rows and their parameters as of one moment.
    nlohmann::ordered_json events = nlohmann::ordered_json::array();
    int64_t last = 0;
    {
        // The block ends this transaction before the network call, so a slow collector does not
        // hold a snapshot open.
        sqlite3_exec(db.db, "BEGIN;", nullptr, nullptr, nullptr);
        int64_t from = SentThrough(db.db);
        Stmt rows(db.db, "SELECT id, time_utc, kind, name, value FROM records "
                         "WHERE id > ?1 ORDER BY id LIMIT ?2;");
        Stmt params(db.db, "SELECT record_id, name, type, value FROM event_params "
                           "WHERE record_id > ?1 AND record_id <= ?2 ORDER BY record_id, position;");
        if (!rows.s || !params.s) {
            sqlite3_exec(db.db, "ROLLBACK;", nullptr, nullptr, nullptr);
            return Result::StoreError;
        }
        sqlite3_bind_int64(rows.s, 1, from);
        // At least 1: LIMIT 0 would find nothing, and a negative LIMIT means no limit in SQLite.
        sqlite3_bind_int(rows.s, 2, std::max(1, config_.batchSize));
        // Maps a row id to its place in `events`, as ids may have gaps. With 40 confirmed and a
        // batch of 3, rows 41, 42 and 45 map to 0, 1 and 2, `last` is 45, and the parameter query
        // covers 41 to 45.
        std::map<int64_t, size_t> index;
        while (sqlite3_step(rows.s) == SQLITE_ROW) {
            int64_t id = sqlite3_column_int64(rows.s, 0);
            nlohmann::ordered_json e = {{"seq", id}, {"time", Text(rows.s, 1)}, {"kind", Text(rows.s, 2)},
                                {"name", Text(rows.s, 3)}};
            // A NULL value marks a row with parameters; it gets an empty object at once, so the
            // field is there even if no parameter follows.
            if (sqlite3_column_type(rows.s, 4) != SQLITE_NULL)
                e["value"] = Text(rows.s, 4);
            else
                e["params"] = nlohmann::ordered_json::object();
            index[id] = events.size();
            events.push_back(std::move(e));
            last = id;
        }
        sqlite3_bind_int64(params.s, 1, from);
        sqlite3_bind_int64(params.s, 2, last);
        while (sqlite3_step(params.s) == SQLITE_ROW) {
            auto it = index.find(sqlite3_column_int64(params.s, 0));
            if (it == index.end()) continue;
            nlohmann::ordered_json& p = events[it->second]["params"];
            std::string name = Text(params.s, 1), type = Text(params.s, 2);
            // The stored type name decides the JSON type, so an integer 3 and a text "3" stay
            // distinct.
            if (type == "integer")
                p[name] = sqlite3_column_int64(params.s, 3);
            else if (type == "real")
                p[name] = sqlite3_column_double(params.s, 3);
            else
                p[name] = Text(params.s, 3);
        }
        sqlite3_exec(db.db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    if (events.empty()) return Result::NothingToSend;

    nlohmann::ordered_json batch = {{"install", install}, {"app_version", config_.appVersion},
                            {"events", std::move(events)}};
    std::string body = batch.dump();
#ifdef __EMSCRIPTEN__
    // The browser build has no transport for the uploader yet: the rows stay queued in the store.
    return Result::NetworkError;
#else

    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return Result::NetworkError;
    std::string answer;
    std::optional<double> retryAfter;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // `url` and `body` must stay unchanged until the transfer ends; libcurl does not copy the POST
    // data.
    curl_easy_setopt(curl.get(), CURLOPT_URL, config_.url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, long(config_.timeoutSeconds * 1000));
    // Keeps libcurl from using signals for timeouts, which is needed off the main thread.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &retryAfter);
    CURLcode rc = curl_easy_perform(curl.get());
    curl_slist_free_all(headers);
    if (rc != CURLE_OK) return Result::NetworkError;
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status == 429) {
        // Overwritten even when the header is absent, so an old pause is not reused and Run()
        // falls back to its own backoff.
        retryAfter_ = retryAfter;
        return Result::Throttled;
    }
    // Only 200 confirms a batch; even a 204 leaves it queued.
    if (status != 200) {
        Debug::LogWarning("analytics upload: the collector answered " + std::to_string(status));
        return Result::Refused;
    }
    // Stored there: only now is the batch ours no more.
    if (!SetStateValue(db.db, "sent_through", std::to_string(last))) return Result::StoreError;
    return Result::Sent;
#endif
}

double Uploader::BackoffSeconds(int failures) const {
    double base = std::max(0.1, config_.intervalSeconds);
    // With a 5 s interval and a 120 s cap, failures 1 to 5 give 10, 20, 40, 80 and 120 (160
    // capped). The random factor then makes the last one 60 to 120 s. Limiting the exponent to 20
    // keeps the power bounded.
    double pause = std::min(config_.maxBackoffSeconds, base * std::pow(2.0, std::min(failures, 20)));
    static thread_local std::mt19937 rng{std::random_device{}()};
    return pause * std::uniform_real_distribution<double>(0.5, 1.0)(rng);
}

void Uploader::Start() {
#ifdef __EMSCRIPTEN__
    Debug::LogWarning("analytics upload: not available in the browser build; events stay in the store");
    return;
#endif
    std::lock_guard lock(mutex_);
    // A second Start() while a worker exists does nothing; after Stop() has joined it, a new one
    // can start.
    if (worker_.joinable()) return;
    stopping_ = false;
    worker_ = std::thread([this] { Run(); });
}

void Uploader::Run() {
    int failures = 0;
    while (true) {
        Result r = UploadOnce();
        double wait = config_.intervalSeconds;
        if (r == Result::Sent) {
            failures = 0;
            wait = 0;  // more may be waiting
        } else if (r == Result::NothingToSend) {
            failures = 0;
        } else if (r == Result::Throttled && retryAfter_) {
            // The collector's pause replaces the backoff and does not count as a failure; the
            // floor of 0.1 s prevents a tight loop.
            wait = std::max(*retryAfter_, 0.1);
        } else {
            wait = BackoffSeconds(++failures);
        }
        std::unique_lock lock(mutex_);
        // The predicate is checked before waiting, so a stop requested during an upload is noticed
        // even though its notify came earlier, and also when `wait` is 0.
        if (wake_.wait_for(lock, std::chrono::duration<double>(wait), [this] { return stopping_; }))
            return;
    }
}

void Uploader::Stop() {
    {
        std::lock_guard lock(mutex_);
        // An uploader that was not started, or is already stopped, returns here without sending.
        if (!worker_.joinable()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined outside the lock, because Run() needs the mutex to see `stopping_`. An upload under
    // way is finished first.
    worker_.join();
    // What is left, while the collector answers; a few batches at most, so closing stays quick.
    for (int i = 0; i < 50; ++i)
        if (UploadOnce() != Result::Sent) break;
}

namespace {
std::unique_ptr<Uploader>& GameUploader() {
    static std::unique_ptr<Uploader> uploader;
    return uploader;
}
}  // namespace

void StartUploaderFromSettings(const std::filesystem::path& storeFile) {
    std::string url = Settings::GetString("analyticsUploadUrl");
    // While an uploader exists, further calls change nothing, even with new settings.
    if (url.empty() || GameUploader()) return;
    Uploader::Config c;
    c.storeFile = storeFile;
    c.url = url;
    c.appVersion = Settings::GetString("appVersion");
    c.batchSize = Settings::GetInt("analyticsUploadBatch", 200);
    double interval = std::strtod(Settings::GetString("analyticsUploadIntervalSeconds", "5").c_str(), nullptr);
    // Text that is not a number parses as 0 and, like zero or a negative value, becomes 5.
    c.intervalSeconds = interval > 0 ? interval : 5;
    GameUploader() = std::make_unique<Uploader>(std::move(c));
    GameUploader()->Start();
}

// Destroying the uploader runs Stop(), so this blocks for the join and the last batches.
void StopUploader() { GameUploader().reset(); }

}  // namespace engine::Analytics
