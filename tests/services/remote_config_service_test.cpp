// Our remote-configuration service on its own: values and their sources, activation kept in the
// data folder, cache expiry and throttling.
#include "platform/remote_config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>

#include "support/local_http_server.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using namespace engine::RemoteConfig;
using testing_support::LocalHttpServer;
using testing_support::ScopedSetting;
using testing_support::TestWorld;

namespace {

// Stands in for the configuration server: a test sets `body` and `status`, and `asked` counts the
// requests that reached it. The handler runs on the server's own thread, so the counter is atomic.
// It captures `this`, so a Served has to stay where it was built while its server runs.
struct Served {
    LocalHttpServer server;
    std::atomic<int> asked{0};
    // Text, a number and a null, so one fetch shows how each kind of JSON value comes out: 2.5 is
    // read back as "2.5", while null leaves the key without a value.
    std::string body = R"({"test_segment_id": "1711", "speed": 2.5, "off": null})";
    int status = 200;
    Served() {
        server.server.Get("/rc", [this](const httplib::Request&, httplib::Response& res) {
            ++asked;
            res.status = status;
            // The throttling test measures this figure against the world's clock.
            if (status == 429) res.set_header("Retry-After", "30");
            res.set_content(body, "application/json");
        });
        server.Start();
    }
};

// Turns the callback into a return value by stepping the world until the answer arrives. If
// StepUntil gives up first, the result is empty, which equals no TaskStatus, so the caller's
// EXPECT_EQ fails.
std::optional<TaskStatus> Fetch(TestWorld& tw, double cacheExpiry = 0) {
    std::optional<TaskStatus> result;
    RemoteConfigService::Current().FetchAsync(cacheExpiry, [&](TaskStatus s) { result = s; });
    testing_support::StepUntil(tw, [&] { return result.has_value(); });
    return result;
}

// One step has to be enough for the callback; an answer that has not come by then counts as false,
// the same as "nothing changed".
bool Activate(TestWorld& tw) {
    std::optional<bool> changed;
    RemoteConfigService::Current().ActivateAsync([&](bool c) { changed = c; });
    tw.Step();
    return changed.value_or(false);
}

}  // namespace

TEST(RemoteConfigValue, ReadsOnlyWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    // Spaces around the number and a leading plus are accepted, but the whole text has to be the
    // number: "17.5" and "12abc" give nothing although they begin with digits. The last case has
    // twenty digits, more than a 64-bit integer holds, and must give no value instead of the
    // nearest limit.
    const Case cases[] = {{"1711", 1711}, {" 42 ", 42}, {"+7", 7}, {"-3", -3}, {"", std::nullopt},
                          {"abc", std::nullopt}, {"17.5", std::nullopt}, {"12abc", std::nullopt},
                          {"99999999999999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ConfigValue{c.text}.LongValue(), c.value) << "'" << c.text << "'";
}

TEST(RemoteConfigService, FetchedValuesActOnlyOnceActivatedAndAreKeptForTheNextStart) {
    // Declared outside both blocks so that the folder outlives the first world and the second one
    // finds what was kept in it.
    testing_support::TempDataDir data;
    Served served;
    ScopedSetting url("remoteConfigUrl", served.server.Url("/rc"));
    {
        TestWorld tw;
        auto& rc = RemoteConfigService::Current();
        // The default 1710 differs from the served 1711, so each later read shows which of the two
        // is in force.
        rc.SetDefaultsAsync({{"test_segment_id", "1710"}, {"volume", "3"}}, nullptr);
        EXPECT_EQ(rc.GetValue("test_segment_id").StringValue, "1710");
        EXPECT_EQ(rc.GetValue("test_segment_id").source, ValueSource::Default);
        EXPECT_EQ(rc.GetValue("missing").source, ValueSource::Static);

        EXPECT_EQ(Fetch(tw), TaskStatus::Completed);
        EXPECT_EQ(rc.Info().lastFetchStatus, LastFetchStatus::Success);
        EXPECT_EQ(rc.GetValue("test_segment_id").StringValue, "1710");  // fetched, not yet active
        EXPECT_TRUE(Activate(tw));
        EXPECT_EQ(rc.GetValue("test_segment_id").StringValue, "1711");
        EXPECT_EQ(rc.GetValue("test_segment_id").source, ValueSource::Remote);
        EXPECT_EQ(rc.GetValue("speed").StringValue, "2.5");
        EXPECT_EQ(rc.GetValue("off").source, ValueSource::Static);  // null is no value
        EXPECT_EQ(rc.GetValue("volume").StringValue, "3");          // a default fills the gap
        EXPECT_FALSE(Activate(tw));                                  // nothing new
    }
    {
        // No defaults are set and nothing is fetched or activated here, so 1711 can come only from
        // what the first world left in the data folder.
        TestWorld restart;
        EXPECT_EQ(RemoteConfigService::Current().GetValue("test_segment_id").StringValue, "1711");
    }
}

TEST(RemoteConfigService, AnUnreadableKeptFileFallsBackToTheDefaults) {
    testing_support::TempDataDir data;
    // The unnamed stream closes at the end of this statement, so the broken text is on disk before
    // the world and the service start.
    std::ofstream(data.dir() / "remote_config.json") << "{not json";
    TestWorld tw;
    testing_support::LogCapture log;
    auto& rc = RemoteConfigService::Current();
    rc.SetDefaultsAsync({{"test_segment_id", "1712"}}, nullptr);
    EXPECT_EQ(rc.GetValue("test_segment_id").StringValue, "1712");
    EXPECT_TRUE(log.Contains("remote_config.json is unreadable"));
}

TEST(RemoteConfigService, ACacheExpiryAboveZeroSkipsTheServer) {
    testing_support::TempDataDir data;
    Served served;
    ScopedSetting url("remoteConfigUrl", served.server.Url("/rc"));
    TestWorld tw;
    EXPECT_EQ(Fetch(tw), TaskStatus::Completed);
    // The values are moments old, far less than 3600 seconds, so this completes without a request
    // and the count stays at 1. The expiry of 0 below then asks again and brings it to 2.
    EXPECT_EQ(Fetch(tw, 3600), TaskStatus::Completed);
    EXPECT_EQ(served.asked.load(), 1);
    EXPECT_EQ(Fetch(tw, 0), TaskStatus::Completed);
    EXPECT_EQ(served.asked.load(), 2);
}

TEST(RemoteConfigService, AThrottledServerIsNotAskedAgainUntilTheThrottleEnds) {
    testing_support::TempDataDir data;
    Served served;
    served.status = 429;
    ScopedSetting url("remoteConfigUrl", served.server.Url("/rc"));
    TestWorld tw;
    auto& rc = RemoteConfigService::Current();
    engine::DateTime before = tw.world.clock().UtcNow();
    EXPECT_EQ(Fetch(tw), TaskStatus::Faulted);
    EXPECT_EQ(rc.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    // The expected end is 30 seconds after `before`, with a second's leeway because the clock
    // moves on while Fetch steps the world.
    EXPECT_NEAR(rc.Info().throttledEndTime.SecondsSince(before), 30, 1);
    // This fetch fails without reaching the server: the count still stands at 1 from the first
    // one.
    EXPECT_EQ(Fetch(tw), TaskStatus::Faulted);
    EXPECT_EQ(served.asked.load(), 1);
    served.status = 200;
    // The server is willing again from the line above, yet the throttle has to run out first; 31
    // seconds is just past its 30.
    tw.StepSeconds(31);
    EXPECT_EQ(Fetch(tw), TaskStatus::Completed);
    EXPECT_EQ(served.asked.load(), 2);
}
