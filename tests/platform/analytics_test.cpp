/*
 * Writes events and user properties through the analytics service, then reads the SQLite file back
 * with ReadAll or DumpJsonLines to see what was really kept. The tests cover typed parameters and
 * order, the dependency check with its answer on another thread, switching collection off, and
 * recovery from a damaged file. A service is given its file before anything is logged, except the
 * app-wide one, which takes its path from the data folder. Each test works in a temporary folder,
 * so no records carry over between them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/analytics.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using engine::Analytics::AnalyticsService;
using engine::Analytics::DependencyStatus;
using engine::Analytics::Parameter;
using testing_support::LogCapture;
using testing_support::TempDataDir;

namespace {
// A quarter second is exact in binary, so the time prints as .250 with no rounding to allow for.
const engine::DateTime kWhen =
    engine::DateTime::FromCivil(2026, 1, 5, 9, 30, 15, engine::DateTimeKind::Utc)->AddSeconds(0.25);
}

TEST(AnalyticsService, KeepsEventsWithTypedParametersAndPropertiesInOrder) {
    TempDataDir data;
    auto file = data.dir() / "a.sqlite";
    {
        // The inner scope ends the service before the file is read, so whatever it does on closing
        // is done by then.
        AnalyticsService service;
        service.SetFile(file);
        // The three parameters have different types, and each must come back as it went in: "03"
        // stays quoted text with its zero, 4 stays an integer and 2.5 a double.
        service.LogEvent("level_start",
                         {{"level_id", "03"}, {"count", int64_t(4)}, {"loading_time", 2.5}}, kWhen);
        service.SetUserProperty("test_segment", "1711", kWhen);
        service.LogEvent("ads_complete_10", {}, kWhen.AddSeconds(1));
    }
    auto rows = engine::Analytics::ReadAll(file);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].kind, "event");
    EXPECT_EQ((*rows)[0].name, "level_start");
    EXPECT_EQ((*rows)[0].time, "2026-01-05T09:30:15.250Z");
    EXPECT_EQ(
        (*rows)[0].params,
        (std::vector<Parameter>{{"level_id", "03"}, {"count", int64_t(4)}, {"loading_time", 2.5}}));
    EXPECT_EQ((*rows)[1].kind, "user_property");
    EXPECT_EQ((*rows)[1].value, "1711");
    EXPECT_TRUE((*rows)[2].params.empty());

    std::ostringstream out;
    ASSERT_TRUE(engine::Analytics::DumpJsonLines(file, out));
    // The whole text is compared, so field order counts too. An event without parameters still
    // writes an empty params object, while a user property writes value and no params.
    EXPECT_EQ(
        out.str(),
        R"({"id":1,"time":"2026-01-05T09:30:15.250Z","kind":"event","name":"level_start","params":{"level_id":"03","count":4,"loading_time":2.5}})"
        "\n"
        R"({"id":2,"time":"2026-01-05T09:30:15.250Z","kind":"user_property","name":"test_segment","value":"1711"})"
        "\n"
        R"({"id":3,"time":"2026-01-05T09:30:16.250Z","kind":"event","name":"ads_complete_10","params":{}})"
        "\n");
}

TEST(AnalyticsService, TheDependencyCheckAnswersOnAnotherThread) {
    TempDataDir data;
    AnalyticsService service;
    service.SetFile(data.dir() / "a.sqlite");
    std::atomic<bool> answered = false;
    // Starts at a value the test does not expect, so a callback that never sets it cannot pass.
    DependencyStatus status = DependencyStatus::UnavailableOther;
    std::thread::id answeredOn;
    // The callback writes to locals by reference, so WaitForAnswers must return before they go out
    // of scope. The flag is set last: once it reads true, the status and thread id written before
    // it are visible too.
    service.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
        status = s;
        answeredOn = std::this_thread::get_id();
        answered = true;
    });
    service.WaitForAnswers();
    ASSERT_TRUE(answered);
    EXPECT_EQ(status, DependencyStatus::Available);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}

TEST(AnalyticsService, AStoreThatCannotBeMadeIsUnavailable) {
    TempDataDir data;
    AnalyticsService service;
    service.SetFile(data.dir());  // a folder, not a file
    DependencyStatus status = DependencyStatus::Available;
    LogCapture log;
    service.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    service.WaitForAnswers();
    EXPECT_EQ(status, DependencyStatus::UnavailableOther);
    EXPECT_EQ(engine::Analytics::DependencyStatusName(status), "UnavailableOther");
    service.LogEvent("lost", {}, kWhen);  // logged once, not a crash
    EXPECT_GE(log.Errors(), 1);
}

TEST(AnalyticsService, NothingIsKeptWhileCollectionIsOff) {
    TempDataDir data;
    auto file = data.dir() / "a.sqlite";
    AnalyticsService service;
    service.SetFile(file);
    // An event logged while collection is off is dropped, not held back until it is switched on
    // again; otherwise two rows would be found below.
    service.SetAnalyticsCollectionEnabled(false);
    service.LogEvent("hidden", {}, kWhen);
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent("seen", {}, kWhen);
    // The service is still open here, so the event must already be readable from the file without
    // closing it.
    auto rows = engine::Analytics::ReadAll(file);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].name, "seen");
}

TEST(AnalyticsService, TheAppServiceUsesTheDataFolder) {
    TempDataDir data;
    // The temporary folder has to exist before this call, since the shared service is expected to
    // keep its file there.
    EXPECT_EQ(engine::Analytics::Service().file(), data.dir() / "analytics.sqlite");
    engine::Analytics::Service().LogEvent("x", {{"name", "it's; DROP TABLE records"}}, kWhen);
    auto rows = engine::Analytics::ReadAll(data.dir() / "analytics.sqlite");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].params[0], Parameter("name", "it's; DROP TABLE records"));
}

// A store found damaged is set aside, a new one takes what still reads, and events go on being
// kept: analytics is not off for good.
TEST(AnalyticsService, ADamagedStoreIsSetAsideAndTheRecordsThatReadAreKept) {
    struct Case {
        const char* what;
        double from;     // the damage: from this share of the file to its end is garbage
        bool keepsSome;  // records from before the damage are in the new store
    };
    const Case cases[] = {
        {"garbage from the header on", 0, false},
        {"garbage over the last pages", 0.75, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataDir data;
        auto file = data.dir() / "a.sqlite";
        {
            AnalyticsService service;
            service.SetFile(file);
            // Three hundred records with 40-letter values make the file long enough to damage only
            // its end.
            for (int i = 0; i < 300; ++i)
                service.LogEvent("level_start", {{"level_id", std::string(40, 'a' + i % 26)}},
                                 kWhen.AddSeconds(i));
        }
        auto size = std::filesystem::file_size(file);
        // More than eight pages of 4096 bytes means damage from 0.75 on leaves at least six whole
        // pages untouched.
        ASSERT_GT(size, 8 * 4096u);
        // Rounds down to a page boundary: for 40960 bytes, 0.75 gives 30720, which is 7.5 pages,
        // so the garbage starts at 28672.
        auto from = size_t(double(size) * c.from) / 4096 * 4096;
        {
            // Opening for both reading and writing keeps the existing bytes; writing alone would
            // empty the file. The garbage runs exactly to the old end, so the length does not
            // change, and the scope closes the stream before the next service opens the file.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(from));
            std::string garbage(size - from, '\x5a');
            f.write(garbage.data(), std::streamsize(garbage.size()));
        }
        LogCapture log;
        {
            AnalyticsService service;
            service.SetFile(file);
            service.LogEvent("after_damage", {}, kWhen.AddSeconds(1000));
        }
        EXPECT_TRUE(log.Contains("was damaged; kept as"));
        // Each case has a folder of its own, so the number is 1 both times.
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-1"));
        auto rows = engine::Analytics::ReadAll(file);
        ASSERT_TRUE(rows);
        ASSERT_FALSE(rows->empty());
        EXPECT_EQ(rows->back().name, "after_damage");
        // With the header gone only the new event is there, one row. With the last pages gone,
        // some earlier records come before it.
        EXPECT_EQ(rows->size() > 1, c.keepsSome);
        if (c.keepsSome) {
            // All 300 old records plus the new one would make 301, which would mean the damage had
            // cost nothing.
            EXPECT_LT(rows->size(), 301u);
            EXPECT_EQ((*rows)[0].name, "level_start");
            EXPECT_EQ((*rows)[0].params.size(), 1u);
        }
    }
}
