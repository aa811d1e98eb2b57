/*
 * Checks how a network time is parsed, fetched and turned into the game's server clock. Local HTTP
 * servers play the time hosts, and scoped settings point the manager at them, so the settings have
 * to be in place before a request starts. The tests step the world until a flag or a callback
 * reports the end. They then read the result in two places: the manager's own flag and time, and
 * UtilityGame, which pairs a time with the real second at which it was taken and runs on from
 * there.
 */
#include "core/time_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>

#include "data/utility_game_clock.h"
#include "platform/http.h"
#include "support/local_http_server.h"
#include "support/test_world.h"

using engine::DateTime;
using engine::DateTimeKind;
using testing_support::LocalHttpServer;
using testing_support::LogCapture;
using testing_support::RefusingPort;
using testing_support::ScopedSetting;
using testing_support::StepUntil;
using testing_support::TestWorld;

namespace {
constexpr const char* kRfcExample = "Tue, 15 Nov 1994 08:12:31 GMT";
// What a time host sends today.
constexpr const char* kServerDate = "Mon, 05 Jan 2026 09:12:31 GMT";

// Dereferences what FromCivil returns without a check, so the fields must name a real date and
// time.
DateTime Utc(int y, int mo, int d, int h, int mi, int s) {
    return *DateTime::FromCivil(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// A time host: answers with `status` and, when given, a Date header; counts its visitors.
struct TimeHost {
    LocalHttpServer srv;
    // Atomic because the server answers on its own thread while the test reads the count.
    std::atomic<int> hits{0};
    TimeHost(int status, std::optional<std::string> date) {
        // The handler keeps `this`, so a TimeHost has to stay at one address while it serves. The
        // route is registered before Start so that the first request already finds it.
        srv.server.Get("/", [this, status, date](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = status;
            // With no date given, the handler adds no Date header; the NoDate case below relies on
            // this.
            if (date) res.set_header("Date", *date);
            res.set_content("<html></html>", "text/html");
        });
        srv.Start();
    }
};
}  // namespace

TEST(TimeManager, ParsesOnlyTheExactHttpDatePattern) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // Month and weekday names match in any case, but "gmt" is refused. "8:12:31  GMT" has a
    // one-digit hour and a second space, which keeps the text at the pattern's 29 characters, so a
    // check of the length alone would let it through. An hour of 24 and a second of 60 are out of
    // range.
    const Case cases[] = {
        {kRfcExample, Utc(1994, 11, 15, 8, 12, 31)},
        {"Sun, 06 Nov 1994 08:49:37 GMT", Utc(1994, 11, 6, 8, 49, 37)},
        {"Thu, 29 Feb 2024 23:59:59 GMT", Utc(2024, 2, 29, 23, 59, 59)},
        {"tue, 15 NOV 1994 08:12:31 GMT", Utc(1994, 11, 15, 8, 12, 31)},  // names match in any case
        {"Mon, 15 Nov 1994 08:12:31 GMT", std::nullopt},                  // the weekday disagrees
        {"Tue, 15 Nov 1994 08:12:31 UTC", std::nullopt},
        {"Tue, 15 Nov 1994 08:12:31 gmt", std::nullopt},
        {"Tue, 5 Nov 1994 08:12:31 GMT", std::nullopt},
        {"Tue, 15 Nov 94 08:12:31 GMT", std::nullopt},
        {"Tuesday, 15-Nov-94 08:12:31 GMT", std::nullopt},
        {"Tue Nov 15 08:12:31 1994", std::nullopt},
        {"Tue, 15 Nov 1994 08:12:31 GMT ", std::nullopt},
        {" Tue, 15 Nov 1994 08:12:31 GMT", std::nullopt},
        {"Tue, 15 Nov 1994 8:12:31  GMT", std::nullopt},
        {"Wed, 31 Feb 1994 08:12:31 GMT", std::nullopt},
        {"Tue, 15 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Tue, 15 Nov 1994 08:12:60 GMT", std::nullopt},
        {"Tue, 15 Nox 1994 08:12:31 GMT", std::nullopt},
        {"Tue, 1x Nov 1994 08:12:31 GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto parsed = TimeManager::ParseHttpDate(c.text);
        EXPECT_EQ(parsed, c.expected) << '"' << c.text << '"';
        // The kind is checked on its own, so the test does not depend on whether comparing two
        // times looks at it.
        if (parsed) EXPECT_EQ(parsed->kind, DateTimeKind::Utc);
    }
}

TEST(TimeManager, OnWakeFetchesTheTimeLogsItAndSetsTheServerClock) {
    TimeHost host(200, kServerDate);
    ScopedSetting primary("timeHostPrimary", host.srv.Url());
    // Nothing answers at the fallback, so a time that arrives can have come from the primary host
    // alone.
    ScopedSetting fallback("timeHostFallback", RefusingPort().Url());
    TestWorld t;
    LogCapture log;
    TimeManager* manager = TimeManager::Instance();
    // The request runs in a coroutine, so the flag is still false here and turns true while the
    // world is stepped.
    EXPECT_FALSE(manager->check);
    ASSERT_TRUE(StepUntil(t, [&] { return manager->check; }));
    EXPECT_TRUE(log.Contains("Current time 2026-01-05 09:12:31"));
    EXPECT_EQ(manager->currentTime, Utc(2026, 1, 5, 9, 12, 31));
    EXPECT_EQ(manager->currentTime.kind, DateTimeKind::Utc);
    EXPECT_EQ(UtilityGame::CurrentTimeServerTimeZoneZero(), manager->currentTime);
    // The stored moment is a float and the engine's clock a double, so the clock is narrowed
    // before the two are compared. No step lies between the success and this line, so they must
    // agree.
    EXPECT_FLOAT_EQ(UtilityGame::timeGetServerTimeSinceLevelLoad,
                    float(engine::Time::realtimeSinceStartup()));
    EXPECT_EQ(host.hits, 1);

    // From then on the server clock runs on from the network time in real seconds.
    t.StepSeconds(10);
    double since =
        engine::Time::realtimeSinceStartup() - UtilityGame::timeGetServerTimeSinceLevelLoad;
    EXPECT_NEAR(UtilityGame::CurrentTimeServerNowTimeZoneZero().SecondsSince(manager->currentTime),
                since, 1e-3);
    // Shows that real time did move on by about ten seconds. Without this, the check above would
    // also pass if both clocks stood still.
    EXPECT_NEAR(since, 10, 0.02);
}

TEST(TimeManager, PicksTheHostAndReadsTheDateAsThePatternSays) {
    enum Host { Good, Other, Failing, Refused, Malformed, NoDate };
    struct Case {
        const char* what;
        Host primary, fallback;
        bool ok;
        int primaryHits, fallbackHits;
    };
    // The rule behind the table: an HTTP error status moves on to the second host, while a refused
    // connection ends the attempt at once. A 200 answer whose Date is malformed or absent ends it
    // too, without asking the second host.
    const Case cases[] = {
        {"first host answers", Good, Other, true, 1, 0},
        {"first host HTTP 500: the second is used", Failing, Other, true, 1, 1},
        {"both hosts fail", Failing, Failing, false, 1, 1},
        {"second host unreachable", Failing, Refused, false, 1, 0},
        {"no network: the second is not tried", Refused, Other, false, 0, 0},
        {"malformed Date", Malformed, Other, false, 1, 0},
        {"no Date header", NoDate, Other, false, 1, 0},
        {"first host 404, second malformed", Failing, Malformed, false, 1, 1},
    };
    // The two hosts send different times, so the time that was set also tells which host it came
    // from.
    const std::optional<DateTime> expected[] = {Utc(2026, 1, 5, 9, 12, 31),
                                                Utc(2026, 3, 1, 12, 0, 5)};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TimeHost good(200, kServerDate), other(200, "Sun, 01 Mar 2026 12:00:05 GMT");
        // The failing hosts send a valid Date as well, so a refusal must come from the status. The
        // status is 404 in the last case and 500 otherwise.
        TimeHost failing(c.primary == Failing && c.fallback == Malformed ? 404 : 500, kServerDate);
        TimeHost failing2(503, kServerDate), malformed(200, "Tuesday, 15-Nov-94 08:12:31 GMT");
        TimeHost noDate(200, std::nullopt);
        RefusingPort refused;
        // `second` matters for Failing alone: the two places use separate servers there, so that
        // "both hosts fail" can count one visit on each.
        auto url = [&](Host h, bool second) -> std::string {
            switch (h) {
                case Good:
                    return good.srv.Url();
                case Other:
                    return other.srv.Url();
                case Failing:
                    return second ? failing2.srv.Url() : failing.srv.Url();
                case Refused:
                    return refused.Url();
                case Malformed:
                    return malformed.srv.Url();
                case NoDate:
                    return noDate.srv.Url();
            }
            return "";
        };
        auto hits = [&](Host h, bool second) -> int {
            switch (h) {
                case Good:
                    return good.hits;
                case Other:
                    return other.hits;
                case Failing:
                    return second ? failing2.hits : failing.hits;
                case Malformed:
                    return malformed.hits;
                case NoDate:
                    return noDate.hits;
                case Refused:
                    return 0;
            }
            return 0;
        };

        // The wake-up request goes nowhere, so only the request below reaches the hosts.
        ScopedSetting primary("timeHostPrimary", refused.Url());
        ScopedSetting fallback("timeHostFallback", refused.Url());
        TestWorld t;
        LogCapture log;
        TimeManager* manager = TimeManager::Instance();
        // The clock as it stands before the request. A failed attempt must leave both this time
        // and its moment exactly as they are.
        DateTime deviceTime = UtilityGame::CurrentTimeServerTimeZoneZero();
        float takenAt = UtilityGame::timeGetServerTimeSinceLevelLoad;
        // The real hosts are set after the manager has woken. Set earlier, they would also receive
        // the wake-up request, and the hit counts would be off.
        ScopedSetting primaryHost("timeHostPrimary", url(c.primary, false));
        ScopedSetting fallbackHost("timeHostFallback", url(c.fallback, true));

        // Empty means that the callback has not run yet, which a plain bool could not tell apart
        // from a reported failure.
        std::optional<bool> result;
        double startedAt = engine::Time::realtimeSinceStartup();
        double doneAt = 0;
        manager->StartCoroutine(manager->GetTime([&](bool ok) {
            result = ok;
            doneAt = engine::Time::realtimeSinceStartup();
        }));
        ASSERT_TRUE(StepUntil(t, [&] { return result.has_value(); }));
        EXPECT_EQ(*result, c.ok);
        EXPECT_EQ(manager->check, c.ok);
        EXPECT_EQ(hits(c.primary, false), c.primaryHits);
        EXPECT_EQ(hits(c.fallback, true), c.fallbackHits);
        // A failed lookup is an expected outcome and must not be logged as an error.
        EXPECT_EQ(log.Errors(), 0);
        if (c.ok) {
            DateTime want = *expected[c.primary == Good ? 0 : 1];
            EXPECT_EQ(manager->currentTime, want);
            EXPECT_EQ(UtilityGame::CurrentTimeServerTimeZoneZero(), want);
            // The small allowance covers rounding when two doubles are subtracted.
            EXPECT_GE(doneAt - startedAt, 0.1 - 1e-6) << "waits a tenth of a real second first";
        } else {
            // Time and moment must stay together: if one changed without the other, the running
            // clock would jump by the difference.
            EXPECT_EQ(UtilityGame::CurrentTimeServerTimeZoneZero(), deviceTime);
            EXPECT_EQ(UtilityGame::timeGetServerTimeSinceLevelLoad, takenAt);
            EXPECT_FALSE(log.Contains("Current time"));
        }
    }
}

TEST(TimeManager, WithoutAnswerTheServerClockIsTheDeviceClock) {
    TestWorld t;
    // One minute before midnight, so that the 5 and 90 seconds stepped below end at 00:00:35 on 2
    // June, which the last check sees as day 2.
    t.clock().SetUtcNow(Utc(2026, 6, 1, 23, 59, 0));
    t.StepSeconds(5);  // the clock is first read a while after start
    // The moment is still 0 though five seconds have passed. A first read that took the device
    // time as it is and then added the seconds since 0 would run five seconds ahead; the next
    // check rules that out.
    EXPECT_EQ(UtilityGame::timeGetServerTimeSinceLevelLoad, 0.0f);
    DateTime first = UtilityGame::CurrentTimeServerNowTimeZoneZero();
    EXPECT_NEAR(first.SecondsSince(t.clock().UtcNow()), 0, 1e-3);
    t.StepSeconds(90);
    EXPECT_NEAR(UtilityGame::CurrentTimeServerNowTimeZoneZero().SecondsSince(t.clock().UtcNow()), 0,
                1e-3);
    EXPECT_EQ(UtilityGame::CurrentTimeServerNowTimeZoneZero().Day(), 2);
}
