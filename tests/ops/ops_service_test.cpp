// The operator's service on 127.0.0.1 with an SQLite store, and the game's uploader against it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <random>
#include <thread>

#include "batch.h"
#include "platform/analytics.h"
#include "platform/analytics_upload.h"
#include "rate_limit.h"
#include "remote_config_files.h"
#include "server.h"
#include "sqlite_store.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

namespace {

// Thirty-two hex digits, a form ParseBatch accepts. It is the sender of each batch that names no
// other install, so those batches share one set of sequence numbers and one rate allowance.
const std::string kInstall = "0123456789abcdef0123456789abcdef";

// Events of one batch differ only in seq, so two batches naming the same seq for the same install
// carry the very same event. The tests for duplicates rely on this.
std::string Batch(std::vector<int> seqs, const std::string& install = kInstall) {
    nlohmann::json events = nlohmann::json::array();
    for (int s : seqs)
        events.push_back({{"seq", s}, {"time", "2026-01-05T09:00:01.033Z"}, {"kind", "event"},
                          {"name", "level_start"}, {"params", {{"level_id", "01"}}}});
    return nlohmann::json{{"install", install}, {"app_version", "1.7.1"}, {"events", events}}.dump();
}

// Counts stored rows through Export, which ends each row with a newline. A failed export is
// recorded as a test failure, but the count of whatever was written is still returned.
int Lines(ops::Store& store) {
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(store.Export(out, error)) << error;
    int n = 0;
    for (char c : out.str()) n += c == '\n';
    return n;
}

// The service on a free port of 127.0.0.1, stopped with the fixture.
// A folder of the service's own (not the game's data folder, which TempDataDir would move).
struct ServiceDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("wh_ops_" + std::to_string(std::random_device{}()));
    ServiceDir() { std::filesystem::create_directories(path); }
    ~ServiceDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    const std::filesystem::path& dir() const { return path; }
};

// Member order matters here. The folder exists before the store opens its file in it, and the
// server is built on the store. Destruction runs backwards, so the server goes first, then the
// store, and the folder is deleted last.
struct Running {
    ServiceDir dir;
    ops::SqliteStore store{dir.dir() / "ops.sqlite"};
    std::unique_ptr<ops::Server> server;
    std::thread thread;
    int port = 0;
    // Taken by value because configDir is replaced with a folder of this fixture, while the limits
    // set by the caller are kept.
    explicit Running(ops::ServerConfig config = {}) {
        config.configDir = dir.dir() / "config";
        std::filesystem::create_directories(config.configDir);
        server = std::make_unique<ops::Server>(config, store);
        // Bind runs before the thread starts, so the port is known to Client and Url as soon as
        // the constructor returns.
        port = server->Bind();
        thread = std::thread([this] { server->Listen(); });
    }
    ~Running() {
        // Stop must come before join: join waits for Listen to return. Leaving out the join would
        // end the program, since a std::thread may not be destroyed while joinable.
        server->Stop();
        thread.join();
    }
    httplib::Client Client() { return httplib::Client("127.0.0.1", port); }
    std::string Url() { return "http://127.0.0.1:" + std::to_string(port) + "/v1/events"; }
};

// A port of 127.0.0.1 that was free a moment ago: nothing listens there, so a connection is
// refused at once.
int FreedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which asks the system to pick a free one.
    // getsockname then reads the choice back, and has to do so before the socket is closed.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

}  // namespace

TEST(OpsBatch, MalformedOrOversizedBatchesAreRefusedWhole) {
    ops::Limits limits;
    // Set low so that four events are one too many, while the two-event batch at the end still
    // passes.
    limits.maxEvents = 3;
    struct Case {
        const char* name;
        std::string body;
    };
    // Starts from a valid one-event batch and replaces a single field of its event, so a refusal
    // can only come from that field.
    auto with = [](const char* key, nlohmann::json v) {
        nlohmann::json b = nlohmann::json::parse(Batch({1}));
        b["events"][0][key] = v;
        return b.dump();
    };
    const Case cases[] = {
        {"not JSON", "{"},
        {"no install", R"({"events":[]})"},
        {"an install that is not hex", Batch({1}, "../../etc/passwd")},
        {"seq zero", Batch({0})},
        {"seq negative", with("seq", -4)},
        {"time of another shape", with("time", "yesterday")},
        {"unknown kind", with("kind", "drop table")},
        {"a parameter that is an object", with("params", {{"x", {{"y", 1}}}})},
        {"too many events", Batch({1, 2, 3, 4})},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check below.
        std::string error;
        EXPECT_FALSE(ops::ParseBatch(c.body, limits, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string error;
    // The accepted batch shows what a row holds: the day is the first ten characters of the time,
    // and the parameters are kept as compact JSON text.
    auto rows = ops::ParseBatch(Batch({1, 2}), limits, error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ((*rows)[1].day, "2026-01-05");
    EXPECT_EQ((*rows)[1].params, R"({"level_id":"01"})");
}

TEST(OpsService, ABatchSentAgainIsStoredOnceAndBadOnesAreRefused) {
    Running s;
    auto client = s.Client();
    for (int i = 0; i < 2; ++i) {
        auto r = client.Post("/v1/events", Batch({1, 2, 3}), "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
    }
    auto overlap = client.Post("/v1/events", Batch({3, 4}), "application/json");
    ASSERT_TRUE(overlap);
    EXPECT_EQ(overlap->status, 200);
    // Eight events were sent, 3 + 3 + 2, but they carry only the sequence numbers 1 to 4. The
    // overlapping batch is accepted as a whole and adds just its new row.
    EXPECT_EQ(Lines(s.store), 4);
    auto bad = client.Post("/v1/events", "{\"install\": 1}", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
    // Two mebibytes of spaces are not valid JSON either, so 413 instead of 400 shows that the size
    // decided the answer.
    auto huge = client.Post("/v1/events", std::string(2 << 20, ' '), "application/json");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    EXPECT_EQ(Lines(s.store), 4);
}

TEST(OpsService, AnInstallSendingTooFastIsToldToWait) {
    ops::ServerConfig config;
    // One batch per 100 seconds, so nothing noticeable is regained during the test: the burst of 2
    // covers the first two posts and the third gets 429.
    config.batchesPerSecond = 0.01;
    config.burst = 2;
    Running s(config);
    auto client = s.Client();
    std::vector<int> statuses;
    for (int i = 1; i <= 3; ++i) statuses.push_back(client.Post("/v1/events", Batch({i}), "application/json")->status);
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 429}));
    auto r = client.Post("/v1/events", Batch({9}, "ffffffffffffffffffffffffffffffff"), "application/json");
    EXPECT_EQ(r->status, 200) << "another install has its own share";
    auto limited = client.Post("/v1/events", Batch({4}), "application/json");
    // atoi gives 0 for an empty text, so this also fails when the header is absent.
    EXPECT_GE(std::atoi(limited->get_header_value("Retry-After").c_str()), 1);
}

TEST(OpsRemoteConfig, KeysRollOutToTheirShareAndAnUnchangedAnswerIsNotSentAgain) {
    Running s;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the first request. Its name is the app version the requests ask for.
    std::ofstream(s.dir.dir() / "config" / "1.7.1.json")
        << R"({"test_segment_id": {"value": "1711", "rollout": 0.3}, "all": 5})";
    int inRollout = 0;
    const int installs = 2000;
    for (int i = 0; i < installs; ++i) {
        char id[33];
        // Pads to 32 hex digits, which with the terminating zero fill the 33 bytes. The largest
        // product, 1999 * 7919 = 15830081, fits an int.
        std::snprintf(id, sizeof id, "%032x", i * 7919);
        inRollout += ops::InRollout("test_segment_id", id, 0.3) ? 1 : 0;
    }
    // For 2000 independent draws at 0.3 the standard deviation of the share is about 0.01, so the
    // tolerance is roughly four of them.
    EXPECT_NEAR(double(inRollout) / installs, 0.3, 0.04);

    auto client = s.Client();
    auto first = client.Get("/v1/config?app_version=1.7.1&install=" + kInstall);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    auto body = nlohmann::json::parse(first->body);
    // A bare value needs no rollout entry, and the number 5 is delivered as the string "5".
    EXPECT_EQ(body["all"], "5");
    // Compared with InRollout itself, so the check holds whichever side of the share this install
    // falls on.
    EXPECT_EQ(body.contains("test_segment_id"), ops::InRollout("test_segment_id", kInstall, 0.3));
    std::string etag = first->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    auto again = client.Get("/v1/config?app_version=1.7.1&install=" + kInstall, {{"If-None-Match", etag}});
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    // A well-formed version with no file gives 404, while text that is not a plain version gives
    // 400.
    EXPECT_EQ(client.Get("/v1/config?app_version=9.9.9")->status, 404);
    EXPECT_EQ(client.Get("/v1/config?app_version=../1.7.1")->status, 400);
}

TEST(AnalyticsUpload, TheStoreReachesTheServiceOnceWhateverFailsBetween) {
    testing_support::TempDataDir data;
    testing_support::TestWorld world;
    auto& service = engine::Analytics::Service();
    for (int i = 0; i < 5; ++i)
        service.LogEvent("e" + std::to_string(i), {{"level_id", "0" + std::to_string(i)}},
                         world.clock().UtcNow());
    engine::Analytics::Uploader::Config c;
    c.storeFile = service.file();
    // Five rows in batches of two go out as 2, 2 and 1, so the fourth upload finds nothing to
    // send.
    c.batchSize = 2;
    c.url = "http://127.0.0.1:" + std::to_string(FreedPort()) + "/v1/events";
    {
        engine::Analytics::Uploader down(c);
        // A failed connection must leave all five rows pending. The waits are then checked to grow
        // with the number of failures and to stay within the configured maximum.
        EXPECT_EQ(down.UploadOnce(), engine::Analytics::Uploader::Result::NetworkError);
        EXPECT_EQ(down.PendingRows(), 5);
        EXPECT_GT(down.BackoffSeconds(6), down.BackoffSeconds(1));
        EXPECT_LE(down.BackoffSeconds(30), c.maxBackoffSeconds);
    }
    Running s;
    c.url = s.Url();
    engine::Analytics::Uploader up(c);
    EXPECT_EQ(up.UploadOnce(), engine::Analytics::Uploader::Result::Sent);
    EXPECT_EQ(up.PendingRows(), 3);
    std::string install = service.InstallId();
    ASSERT_TRUE(ops::IsInstallId(install));
    EXPECT_EQ(up.UploadOnce(), engine::Analytics::Uploader::Result::Sent);
    EXPECT_EQ(up.UploadOnce(), engine::Analytics::Uploader::Result::Sent);
    EXPECT_EQ(up.UploadOnce(), engine::Analytics::Uploader::Result::NothingToSend);
    EXPECT_EQ(Lines(s.store), 5);
    // Every confirmation lost, as when the game is killed before it marks a batch sent: the
    // rows go again and the service keeps its one copy.
    sqlite3* db = nullptr;
    // Opens the same file the uploader reads and sets its progress mark back to 0. The pending
    // count of five afterwards confirms that the reset took effect.
    ASSERT_EQ(sqlite3_open(c.storeFile.string().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE upload_state SET value = '0' WHERE key = 'sent_through';", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(up.PendingRows(), 5);
    // The loop stops at any result other than Sent, an error included, so the pending count of 0
    // is what shows that it ran to the end.
    while (up.UploadOnce() == engine::Analytics::Uploader::Result::Sent) {}
    EXPECT_EQ(up.PendingRows(), 0);
    EXPECT_EQ(Lines(s.store), 5);
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(s.store.Export(out, error));
    // The export holds one JSON object per line, and this takes the first. Sequence numbers start
    // at 1 while the event names start at e0, so seq 1 belongs to "e0".
    auto first = nlohmann::json::parse(out.str().substr(0, out.str().find('\n')));
    EXPECT_EQ(first["install"], install);
    EXPECT_EQ(first["seq"], 1);
    EXPECT_EQ(first["name"], "e0");
    EXPECT_EQ(first["params"]["level_id"], "00");
}

TEST(AnalyticsUpload, ABatchRefusedOrThrottledStaysQueued) {
    testing_support::TempDataDir data;
    testing_support::TestWorld world;
    auto& service = engine::Analytics::Service();
    for (int i = 0; i < 5; ++i) service.LogEvent("e", {}, world.clock().UtcNow());
    ops::ServerConfig slow;
    slow.batchesPerSecond = 0.01;
    // The first batch of two uses up the whole burst, so the second is throttled and 5 - 2 = 3
    // rows stay queued.
    slow.burst = 1;
    Running s(slow);
    engine::Analytics::Uploader::Config c;
    c.storeFile = service.file();
    c.batchSize = 2;
    c.url = s.Url();
    engine::Analytics::Uploader up(c);
    EXPECT_EQ(up.UploadOnce(), engine::Analytics::Uploader::Result::Sent);
    EXPECT_EQ(up.UploadOnce(), engine::Analytics::Uploader::Result::Throttled);
    EXPECT_EQ(up.PendingRows(), 3);
    // The service is running but has nothing at this path, so the uploader gets an answer and
    // reports Refused, not NetworkError. The rows stay pending here too.
    c.url = "http://127.0.0.1:" + std::to_string(s.port) + "/no/such/path";
    engine::Analytics::Uploader wrong(c);
    EXPECT_EQ(wrong.UploadOnce(), engine::Analytics::Uploader::Result::Refused);
    EXPECT_EQ(wrong.PendingRows(), 3);
    EXPECT_EQ(Lines(s.store), 2);
}
