// The test segment from the remote configuration, against a local HTTP server: the game manager's
// first frame asks, and only a good answer moves the player.
#include "services/remote_config_handler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/game_manager.h"
#include "data/utility_game.h"
#include "support/local_http_server.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using testing_support::LocalHttpServer;
using testing_support::LogCapture;
using testing_support::ScopedSetting;

namespace {

// One of these log lines marks the end of a fetch, whatever its outcome; the tests use them to
// know when to stop stepping.
constexpr const char* kDone[] = {"Fetch completed successfully!", "Fetch encountered an error.",
                                 "Fetch canceled."};

// One start of the app with the remote configuration at `url`.
struct RemoteApp {
    // Members are built in this order and destroyed in reverse. The data folder therefore exists
    // before the world and outlives it, and both settings are in place before the constructor's
    // body creates the game manager.
    testing_support::TempDataDir data;
    testing_support::TestWorld tw;
    LogCapture log;
    ScopedSetting url;
    ScopedSetting limit;
    GameManager* gm = nullptr;

    // The limit is on the real clock: ten seconds, so that a busy machine (a CI run with the
    // sanitizer build beside it) never turns a prompt answer into a timeout. The cases about the
    // limit set their own.
    explicit RemoteApp(std::string address, int segment = 1710, const char* limitSeconds = "10")
        : url("remoteConfigUrl", std::move(address)), limit("remoteConfigTimeoutSeconds", limitSeconds) {
        gm = GameManager::Instance();
        gm->dataCreatePlayer.testSegment = segment;
        // Saved at once so that the starting segment is on disk. A case that should change nothing
        // can then find it there again through SavedSegment().
        gm->SaveDataCreatePlayer();
        RemoteConfigHandler::AttachTo(*gm);
    }
    // Judged from the captured log, which keeps its lines, so it stays true once a fetch has
    // ended.
    bool Finished() const {
        for (const char* line : kDone)
            if (log.Contains(line)) return true;
        return false;
    }
    // Runs the first frames until the flow has ended, and a little after for its last steps.
    bool Run() {
        bool ok = testing_support::StepUntil(tw, [this] { return Finished(); });
        tw.Step(5);
        return ok;
    }
    // Goes through the loader instead of the live game manager, so it shows what the next start of
    // the app would get. The loader demands the flag, whose result is not used here.
    int SavedSegment() {
        data.Restart();
        bool fresh = false;
        return UtilityGame::LoadDataCreatePlayer(fresh).testSegment;
    }
};

}  // namespace

// Each player starts in segment 1710. A good answer must change the segment both in memory and on
// disk, and any other answer must leave both alone. A reply without a usable value still counts as
// a completed fetch; a server error or a body that is no JSON object does not.
TEST(RemoteConfigHandler, ServerAnswersDecideTheSegment) {
    struct Case {
        const char* name;
        std::function<void(const httplib::Request&, httplib::Response&)> answer;
        int segment;                 // afterwards
        std::vector<const char*> logs;  // lines that must be there
    };
    // The body is captured by value because the server calls the handler long after this function
    // has returned.
    auto json = [](std::string body) {
        return [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); };
    };
    const Case cases[] = {
        {"a text value", json(R"({"test_segment_id": "1711"})"), 1711,
         {"Fetch completed successfully!", "Remote test segment: 1711"}},
        {"a number value", json(R"({"test_segment_id": 1712, "other": true})"), 1712, {"Fetch completed successfully!"}},
        {"no value on the server", json("{}"), 1710, {"Fetch completed successfully!"}},
        {"an empty value", json(R"({"test_segment_id": ""})"), 1710, {"Fetch completed successfully!"}},
        {"not a number", json(R"({"test_segment_id": "abc"})"), 1710, {"is not a segment number"}},
        {"a fraction", json(R"({"test_segment_id": 17.5})"), 1710, {"is not a segment number"}},
        {"minus one", json(R"({"test_segment_id": "-1"})"), 1710, {"is not a segment number"}},
        {"a server error",
         [](const httplib::Request&, httplib::Response& res) { res.status = 500; }, 1710,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {"garbage", json("<html>cats</html>"), 1710,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {"a JSON list", json(R"(["test_segment_id", 1711])"), 1710, {"Fetch failed for unknown reason"}},
        {"throttled",
         [](const httplib::Request&, httplib::Response& res) {
             // Unlike the plain error 500, this status together with the header is reported as
             // throttling, with the time until which it lasts.
             res.status = 429;
             res.set_header("Retry-After", "120");
         },
         1710, {"Fetch encountered an error.", "Fetch throttled until 2026-01-05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the app, so the app is gone before its server is.
        LocalHttpServer server;
        server.server.Get("/config", c.answer);
        server.Start();
        RemoteApp app(server.Url("/config"));
        ASSERT_TRUE(app.Run());
        EXPECT_EQ(app.gm->dataCreatePlayer.testSegment, c.segment);
        for (const char* line : c.logs) EXPECT_TRUE(app.log.Contains(line)) << line;
        // Rows that expect 1710 are those where nothing was taken over, so the line announcing a
        // remote segment must be missing. A row with a valid answer of 1710 would not fit this
        // check.
        if (c.segment == 1710) EXPECT_FALSE(app.log.Contains("Remote test segment"));
        EXPECT_EQ(app.SavedSegment(), c.segment);
    }
}

// The handler holds its answer back until the test releases it, which puts the good value 1711
// after the 3 s limit. The fetch must have ended as an error by then, and the late value must not
// reach the player.
TEST(RemoteConfigHandler, AServerThatHangsPastTheLimitChangesNothingEvenWhenItAnswersLate) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    // Counted on the server's thread and read on the test's, hence atomic. It proves that the
    // request really arrived, so the wait is for an answer and not for a connection.
    std::atomic<int> asked{0};
    LocalHttpServer server;
    server.server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        std::unique_lock lock(m);
        // The cap of 5 s lies above the 3 s limit, yet frees the server thread if the test stops
        // early and never releases it. The condition is checked before waiting and after each
        // wake-up, so a release that comes first is not missed.
        cv.wait_for(lock, std::chrono::seconds(5), [&] { return release; });
        res.set_content(R"({"test_segment_id": "1711"})", "application/json");
    });
    server.Start();
    {
        // The inner block destroys the app while the server, the mutex and the condition variable
        // it depends on through the handler are still alive.
        RemoteApp app(server.Url("/config"), 1710, "3");
        // The request is out and unanswered: the game keeps running its frames meanwhile.
        ASSERT_TRUE(testing_support::StepUntil(app.tw, [&] { return asked.load() == 1; }));
        long long frame = engine::Time::frameCount();
        app.tw.Step(30);
        // If the fetch blocked the game's thread, the frames could not go on while the server is
        // silent.
        EXPECT_EQ(engine::Time::frameCount(), frame + 30);
        EXPECT_FALSE(app.Finished());
        ASSERT_TRUE(app.Run());  // three seconds of the game clock's real time end the wait
        EXPECT_TRUE(app.log.Contains("Fetch encountered an error."));
        EXPECT_TRUE(app.log.Contains("Fetch failed for unknown reason"));
        {
            // The flag is changed under the handler's mutex, so the change cannot slip in between
            // its check and its wait.
            std::lock_guard lock(m);
            release = true;
        }
        cv.notify_all();
        // The late answer arrives and is dropped.
        for (int i = 0; i < 200; ++i) {
            // The frames give the app the chance to act on the late answer, and the short sleeps
            // give the answer real time to travel.
            app.tw.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(app.gm->dataCreatePlayer.testSegment, 1710);
        EXPECT_FALSE(app.log.Contains("Fetch completed successfully!"));
    }
}

// An address where nobody listens and no address at all both end in an error, but only the first
// logs the unknown reason. The player starts in 1712 so that a fall back to the usual 1710 would
// be noticed.
TEST(RemoteConfigHandler, NoServerOrNoAddressLeavesTheSegment) {
    testing_support::RefusingPort refusing;
    for (std::string address : {refusing.Url("/config"), std::string()}) {
        SCOPED_TRACE(address);
        RemoteApp app(address, 1712);
        ASSERT_TRUE(app.Run());
        EXPECT_TRUE(app.log.Contains("Fetch encountered an error."));
        EXPECT_EQ(app.log.Contains("Fetch failed for unknown reason"), !address.empty());
        EXPECT_EQ(app.gm->dataCreatePlayer.testSegment, 1712);
    }
}

// The server sends no value, so GetData() must return the default, which is the segment given to
// CheckApp().
TEST(RemoteConfigHandler, DefaultIsThePlayersOwnSegmentAndTheFlowAnswersOnLaterFrames) {
    LocalHttpServer server;
    server.server.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    server.Start();
    RemoteApp app(server.Url("/config"), 1711);
    RemoteConfigHandler::CheckApp(1711);
    // Right after the call the status is still the unavailable one; it turns to available on the
    // next frame, so callers cannot rely on it at once.
    EXPECT_EQ(RemoteConfigHandler::dependencyStatus, engine::RemoteConfig::DependencyStatus::UnavailableOther);
    app.tw.Step();
    EXPECT_EQ(RemoteConfigHandler::dependencyStatus, engine::RemoteConfig::DependencyStatus::Available);
    ASSERT_TRUE(app.Run());
    EXPECT_EQ(RemoteConfigHandler::GetData("test_segment_id"), "1711");
    EXPECT_EQ(app.gm->dataCreatePlayer.testSegment, 1711);
}

// Two checks are started while the server withholds its answer, so a later fetch meets one still
// under way and logs that it is pending. The fetch already out must not suffer from this and still
// delivers 1712.
TEST(RemoteConfigHandler, AFetchWhileAnotherIsOutFindsItPending) {
    std::atomic<bool> release{false};
    LocalHttpServer server;
    server.server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        // Waits in steps of 1 ms for the release, and gives up after 2000 of them, about two
        // seconds, so the server can always finish.
        for (int i = 0; i < 2000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content(R"({"test_segment_id": "1712"})", "application/json");
    });
    server.Start();
    // The limit of 30 s is far above the handler's longest wait, so no timeout can end the first
    // fetch.
    RemoteApp app(server.Url("/config"), 1710, "30");
    RemoteConfigHandler::CheckApp(1710);
    RemoteConfigHandler::CheckApp(1710);
    ASSERT_TRUE(testing_support::StepUntil(app.tw, [&] { return app.log.Contains("Latest Fetch call still pending."); }));
    // Released only once the pending line has been seen; an earlier answer could finish the first
    // fetch before the second one met it.
    release = true;
    ASSERT_TRUE(testing_support::StepUntil(app.tw, [&] { return app.gm->dataCreatePlayer.testSegment == 1712; }));
}
