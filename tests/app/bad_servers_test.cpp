// The whole game against network clocks and a remote configuration that refuse, fail, hang or
// lie: it starts, the player plays the first chapter, coins and progress are saved, and a
// restart reads them back. Nothing the servers say can stop play or lose a save.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/resources_util.h"
#include "support/local_http_server.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using testing_support::LocalHttpServer;
using testing_support::RefusingPort;
using testing_support::TempDataDir;

namespace {

struct Behaviour {
    const char* what;
    int status;
    const char* date;  // the Date header, or nullptr for none
    const char* body;  // the remote configuration's answer
    int hangMs;        // before answering
};

// A server that answers every path the same way.
struct BadServer {
    LocalHttpServer http;
    std::atomic<int> clockAsked{0}, configAsked{0};
    explicit BadServer(const Behaviour& b) {
        http.server.Get(".*", [this, b](const httplib::Request& req, httplib::Response& res) {
            ++(req.path.rfind("/config", 0) == 0 ? configAsked : clockAsked);
            if (b.hangMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(b.hangMs));
            res.status = b.status;
            if (b.date) res.set_header("Date", b.date);
            res.set_content(b.body, "application/json");
        });
        http.Start();
    }
};

// A headless run in `data` pointed at these servers, as QA points a build at its own: a
// settings file over the shipped one.
app::Options ServerOptions(const TempDataDir& data, const std::string& clock,
                           const std::string& fallback, const std::string& config) {
    std::string settings = (data.dir() / "servers.json").string();
    std::ofstream(settings) << "{\"timeHostPrimary\": \"" << clock << "\", \"timeHostFallback\": \""
                            << fallback << "\", \"remoteConfigUrl\": \"" << config
                            << "\", \"remoteConfigTimeoutSeconds\": 1}";
    app::Options o;
    o.headless = true;
    o.dataDir = data.dir().string();
    o.settingsFile = settings;
    return o;
}

}  // namespace

TEST(BadServers, TheGamePlaysAndSavesWhateverTheClockAndConfigurationServersDo) {
    const Behaviour behaviours[] = {
        {"server error", 500, nullptr, "oops", 0},
        {"no date, config not JSON", 200, nullptr, "<html>hello</html>", 0},
        {"a date from 1970, config of wrong types", 200, "Thu, 01 Jan 1970 00:00:00 GMT",
         R"({"test_segment_id": [1, 2], "speed": "fast"})", 0},
        {"a date far ahead, a segment that does not exist", 200, "Fri, 31 Dec 9999 23:59:59 GMT",
         R"({"test_segment_id": "999999999999"})", 0},
        {"a garbage date, a config that is a list", 200, "yesterday-ish", "[1, 2, 3]", 0},
        {"hangs longer than the timeouts, then a good answer", 200,
         "Mon, 05 Jan 2026 09:00:00 GMT", R"({"test_segment_id": "1711"})", 6500},
    };
    for (const Behaviour& b : behaviours) {
        SCOPED_TRACE(b.what);
        BadServer server(b);
        TempDataDir data;
        RefusingPort refused;
        const app::Options o =
            ServerOptions(data, server.http.Url(), refused.Url(), server.http.Url("/config"));
        int64_t coins = 0;
        {
            app::HeadlessHost host(o);
            // Both the clock and the configuration ask at start; wait (on the real socket)
            // until they did, then play while their answers come in.
            auto start = std::chrono::steady_clock::now();
            while ((server.clockAsked == 0 || server.configAsked == 0) &&
                   std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
                host.StepFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_GE(server.clockAsked, 1);
            EXPECT_GE(server.configAsked, 1);
            for (int i = 0; i < 50; ++i) {
                host.StepFrame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            app::AutoplayResult r =
                app::Autoplay(host, {app::AutoplayGoal::Kind::Story, 2}, [](auto&) {});
            ASSERT_TRUE(r.reached) << r.reason;
            GameManager* gm = GameManager::Instance();
            ASSERT_NE(gm, nullptr);
            EXPECT_EQ(gm->dataCreatePlayer.currentLevel, 2);
            coins = ResourcesUtil::Instance()->GetResourceGold();
            EXPECT_GT(coins, 0) << "the end window pays for chapter 1";
        }
        data.Restart();
        {
            app::HeadlessHost host(o);
            ASSERT_TRUE(host.StepUntil([] { return GameManager::Instance() != nullptr; }, 10));
            host.StepSeconds(2);
            GameManager* gm = GameManager::Instance();
            ASSERT_NE(gm, nullptr);
            EXPECT_EQ(gm->dataCreatePlayer.currentLevel, 2);
            EXPECT_EQ(ResourcesUtil::Instance()->GetResourceGold(), coins);
        }
    }
}

// The network time reaches the new-day check even when it comes after the loading scene's own
// check; a date that cannot be now is refused and the device clock stands.
TEST(BadServers, TheNetworkTimeMovesTheNewDayCheckUnlessItCannotBeNow) {
    struct Case {
        const char* date;
        int loginDay;  // the day of the month of the last login afterwards
    };
    // The headless device clock starts on 5 January 2026.
    const Case cases[] = {
        {"Wed, 07 Jan 2026 10:00:00 GMT", 7},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 5},
        {"Fri, 31 Dec 9999 23:59:59 GMT", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        BadServer server({"clock", 200, c.date, "{}", 0});
        TempDataDir data;
        RefusingPort refused;
        app::HeadlessHost host(ServerOptions(data, server.http.Url(), refused.Url(), refused.Url()));
        // Until the answer is in and settled (a tenth of a real second), on the real socket.
        auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600)) {
            host.StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_GE(server.clockAsked, 1);
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(gm->dataCreatePlayer.lastTimeLogin);
        EXPECT_EQ(gm->dataCreatePlayer.lastTimeLogin->Day, c.loginDay);
    }
}
