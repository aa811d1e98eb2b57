// Events per second the operator's service ingests, against a bare bulk insert of the same rows
// into the same kind of store: for SQLite (a file in a temporary folder) and, when a ClickHouse
// answers at --clickhouse-port, for ClickHouse. The service path is the whole of it: batches of
// 200 rows posted over HTTP on 127.0.0.1, parsed, rate-checked and stored; the bare insert is
// one prepared statement in one transaction (SQLite) or one JSONEachRow POST (ClickHouse).
//
//   ops_ingest_bench [--events N] [--clickhouse-port PORT]
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "batch.h"
#include "clickhouse_store.h"
#include "server.h"
#include "sqlite_store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 200;
constexpr int kInstalls = 50;

// Multiplying by an odd constant modulo 2^32 keeps the ids distinct while scattering their order;
// the product fills the last 8 of the 32 hex digits. For i = 1 the id ends in 9e3779b1. The
// buffer's 33rd byte holds the terminator.
std::string InstallOf(int i) {
    char id[33];
    std::snprintf(id, sizeof id, "%032x", i * 2654435761u);
    return id;
}

// The bodies the game would send: level and ad events, as a whole game has them.
std::vector<std::string> Bodies(int events) {
    std::vector<std::string> bodies;
    // Rounded up, so the total can exceed the request: 1001 events become 21 for each of 50
    // installs, 1050 in all. The default 100000 gives 2000 per install, or 500 bodies.
    int perInstall = (events + kInstalls - 1) / kInstalls;
    for (int i = 0; i < kInstalls; ++i) {
        for (int from = 1; from <= perInstall; from += kBatch) {
            nlohmann::json list = nlohmann::json::array();
            // Sequence numbers run on from batch to batch, and the last batch may be short: with
            // 250 per install, the batches hold 1 to 200 and 201 to 250.
            for (int s = from; s < from + kBatch && s <= perInstall; ++s)
                list.push_back({{"seq", s}, {"time", "2026-01-05T09:00:01.033Z"}, {"kind", "event"},
                                {"name", s % 3 ? "ad_interstitial_request" : "level_start"},
                                {"params", {{"level_id", "03"}, {"level_retry", "01"}}}});
            bodies.push_back(nlohmann::json{{"install", InstallOf(i)}, {"app_version", "1.7.1"},
                                            {"events", list}}
                                 .dump());
        }
    }
    return bodies;
}

// Parses the posted bodies back into rows, so the bare insert gets the same events and the rates
// count parsed rows, not the number asked for. A body that fails to parse adds nothing.
std::vector<ops::Row> RowsOf(const std::vector<std::string>& bodies) {
    std::vector<ops::Row> all;
    ops::Limits limits;
    for (auto& b : bodies) {
        std::string error;
        auto rows = ops::ParseBatch(b, limits, error);
        if (rows) all.insert(all.end(), rows->begin(), rows->end());
    }
    return all;
}

double Seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

// Posts every body to a service on the store; events per second.
double ThroughService(ops::Store& store, const std::vector<std::string>& bodies, size_t rows) {
    ops::ServerConfig config;
    // Limits this high keep the rate check in the path without letting it hold the senders back.
    config.batchesPerSecond = 1e9;
    config.burst = 1e9;
    ops::Server server(config, store);
    // Binding comes first because the senders need the port; Listen then blocks on a thread of its
    // own.
    int port = server.Bind();
    std::thread thread([&] { server.Listen(); });
    // Several phones at once: four senders share the batches.
    auto start = Clock::now();
    std::vector<std::thread> senders;
    std::atomic<int> failed = 0;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            // Sender t takes bodies t, t + 4, t + 8 and so on, so no body is posted twice and the
            // senders need no shared queue. 500 bodies make 125 each.
            for (size_t i = size_t(t); i < bodies.size(); i += 4) {
                auto r = client.Post("/v1/events", bodies[i], "application/json");
                // An empty result means that no response arrived; it counts as a failure just like
                // a status other than 200.
                if (!r || r->status != 200) ++failed;
            }
        });
    for (auto& s : senders) s.join();
    // Read before the shutdown, so stopping the server is not timed.
    double took = Seconds(start);
    // Stop lets Listen return; without it the join would wait forever.
    server.Stop();
    thread.join();
    if (failed) std::fprintf(stderr, "ops_ingest_bench: %d batches refused\n", int(failed));
    return double(rows) / took;
}

double BareSqlite(const std::filesystem::path& file, const std::vector<ops::Row>& rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    // Opening the file and creating the table happen before the clock starts. The primary key
    // makes the INSERT OR IGNORE below skip a repeated (install, seq) pair.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE events(install TEXT NOT NULL, seq INTEGER NOT NULL, day TEXT NOT NULL,"
                 " time TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,"
                 " params TEXT NOT NULL, app_version TEXT NOT NULL, PRIMARY KEY(install, seq))"
                 " WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    auto start = Clock::now();
    // Without an explicit transaction, each insert would commit on its own, and the commits would
    // dominate the time.
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO events VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9);",
                       -1, &s, nullptr);
    for (const ops::Row& r : rows) {
        // A statement that has been stepped must be reset before it takes new bindings; on the
        // first pass this does nothing.
        sqlite3_reset(s);
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the rows
        // must stay unchanged until the step is done.
        sqlite3_bind_text(s, 1, r.install.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, int64_t(r.seq));
        sqlite3_bind_text(s, 3, r.day.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 4, r.time.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 5, r.kind.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 6, r.name.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 7, r.value.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 8, r.params.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 9, r.appVersion.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    // Taken after COMMIT, so the cost of the commit is included. The statement is already
    // finalized, as sqlite3_close refuses a connection that still has open ones.
    double took = Seconds(start);
    sqlite3_close(db);
    return double(rows.size()) / took;
}

void Print(const char* store, double service, double bare) {
    // A bare rate of 0 marks a failed insert and prints a ratio of 0.00 instead of dividing by
    // zero.
    std::printf("%-11s service %10.0f events/s   bare bulk insert %10.0f events/s   ratio %.2f\n",
                store, service, bare, bare > 0 ? service / bare : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    int events = 100000;
    int clickhousePort = 0;
    // Arguments are read as flag and value pairs, so a last flag without a value is ignored. Text
    // that is not a number reads as 0, which gives 1000 events or leaves ClickHouse out.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--events") events = std::max(1000, std::atoi(argv[i + 1]));
        if (a == "--clickhouse-port") clickhousePort = std::atoi(argv[i + 1]);
    }
    std::vector<std::string> bodies = Bodies(events);
    std::vector<ops::Row> rows = RowsOf(bodies);
    std::printf("%zu events from %d installs in batches of %d\n", rows.size(), kInstalls, kBatch);

    auto dir = std::filesystem::temp_directory_path() /
               ("wh_ops_bench_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    {
        // The inner scope closes the store before its folder is removed.
        ops::SqliteStore store(dir / "service.sqlite");
        double service = ThroughService(store, bodies, rows.size());
        Print("SQLite", service, BareSqlite(dir / "bare.sqlite", rows));
    }
    std::filesystem::remove_all(dir);

    if (clickhousePort <= 0) {
        std::printf("ClickHouse  (not measured: no --clickhouse-port)\n");
        return 0;
    }
    ops::ClickHouseStore service("127.0.0.1", clickhousePort, "wh_bench_service");
    ops::ClickHouseStore bare("127.0.0.1", clickhousePort, "wh_bench_bare");
    std::string error, answer;
    // Both databases are set up by the same Prepare; if the first fails, the second is not tried
    // and the first error is printed.
    if (!service.Prepare(error) || !bare.Prepare(error)) {
        std::printf("ClickHouse  (not measured: %s)\n", error.c_str());
        return 1;
    }
    double viaService = ThroughService(service, bodies, rows.size());
    // The request text is built before the clock starts, so the bare figure covers only the POST
    // and the server's work.
    std::string data = ops::ClickHouseRows(rows);
    auto start = Clock::now();
    httplib::Client client("127.0.0.1", clickhousePort);
    // One request carries all the rows, so the answer can take far longer than for a batch of 200.
    client.set_read_timeout(120);
    client.set_write_timeout(120);
    auto r = client.Post("/?query=" + httplib::detail::encode_query_param(
                                          "INSERT INTO wh_bench_bare.events FORMAT JSONEachRow"),
                         data, "text/plain");
    double bareRate = r && r->status == 200 ? double(rows.size()) / Seconds(start) : 0.0;
    Print("ClickHouse", viaService, bareRate);
    // These databases live on the server, not in the temporary folder, so they have to be dropped
    // by name.
    service.Query("DROP DATABASE wh_bench_service", answer, error);
    bare.Query("DROP DATABASE wh_bench_bare", answer, error);
    return 0;
}
