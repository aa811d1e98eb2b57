/*
 * Checks what the game's tracking calls leave in the analytics store: event names, parameters,
 * user properties and their order. Most tests call the tracking object and read the stored rows
 * back, either through the game fixture or straight from the service's file. Until the service has
 * answered, events and properties wait in lists inside the sender; readiness sends them, and later
 * events go straight out. After readiness a property is stored only on the next frame, so tests of
 * properties step the game before they look. The last tests cover the start-up that creates the
 * sender and the answer that makes it ready.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/prefs.h"
#include "services/analytics_names.h"
#include "services/analytics_tracking.h"
#include "support/game_fixture.h"

using engine::Analytics::Parameter;
using testing_support::GameFixture;
using testing_support::LogCapture;
using testing_support::TempDataDir;
using testing_support::TestWorld;
using Params = std::vector<Parameter>;

namespace {

// Keeps the stored order and leaves out the user properties, which share the same store.
std::vector<std::string> EventNames(GameFixture& game) {
    std::vector<std::string> names;
    for (auto& r : game.Stored())
        if (r.kind == "event") names.push_back(r.name);
    return names;
}

// For tests that build the sender themselves and have no game fixture to ask. A file that cannot
// be read gives a marker name instead of an empty list, so a failed read never passes for "no
// events".
std::vector<std::string> EventNamesIn(const std::filesystem::path& file) {
    std::vector<std::string> names;
    auto rows = engine::Analytics::ReadAll(file);
    if (!rows) return {"(unreadable)"};
    for (auto& r : *rows)
        if (r.kind == "event") names.push_back(r.name);
    return names;
}

}  // namespace

// Padding is to at least two digits and the sign does not count towards them: -1 gives "-01",
// while 1711 stays whole. The smallest 64-bit value is included because its positive counterpart
// does not fit the type, so simply negating it would overflow.
TEST(TrackingFormats, TwoDigitsAndRoundedSeconds) {
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {{0, "00"},
                 {5, "05"},
                 {23, "23"},
                 {-1, "-01"},
                 {-12, "-12"},
                 {1711, "1711"},
                 {INT64_MIN, "-9223372036854775808"}};
    for (const Case& c : cases) EXPECT_EQ(TwoDigits(c.value), c.text);
    // Rounding comes before padding: 61.7 becomes 62, and 0.2 becomes 0 and then "00".
    EXPECT_EQ(RoundedTwoDigits(61.7), "62");
    EXPECT_EQ(RoundedTwoDigits(4.5), "04");  // halves go to even
    EXPECT_EQ(RoundedTwoDigits(5.5), "06");
    EXPECT_EQ(RoundedTwoDigits(0.2), "00");
}

// Starts of a level are counted in the player's preferences, and the other events derive their
// retry number from that count. After three starts the count is 3: the starts carry 00, 01 and 02,
// the win carries 02 (count minus one) and the end carries 03 (the count itself).
TEST(AnalyticsTracking, LevelStartsWinsAndEndsCountRetriesFromTheStoredStarts) {
    GameFixture game;
    AnalyticsTrackingBase* t = game.events();
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 3; ++i) t->EventLevelCheck(QuillmarkEventName::LEVEL_START, 3, 99);
    t->EventLevelCheck(QuillmarkEventName::LEVEL_WIN, 3, 99);
    t->EventLevelEnd(3, 99, "win");
    // The preference key uses the plain level number, while the events carry it padded as "03".
    EXPECT_EQ(engine::PlayerPrefs::GetInt("count_level_3"), 3);
    auto starts = game.Stored("event", "level_start");
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].params, (Params{{"level_id", "03"}, {"level_retry", "00"}}));
    EXPECT_EQ(starts[2].params, (Params{{"level_id", "03"}, {"level_retry", "02"}}));
    auto win = game.Stored("event", "level_win");
    ASSERT_EQ(win.size(), 1u);
    EXPECT_EQ(win[0].params, (Params{{"level_id", "03"}, {"level_retry", "02"}}));
    auto end = game.Stored("event", "level_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].params,
              (Params{{"level_id", "03"}, {"level_retry", "03"}, {"result", "win"}}));
}

// Level 7 beats the stored 5, so it is saved and sent as "07". Level 4 is lower and must neither
// overwrite the preference nor send a second property.
TEST(AnalyticsTracking, TheBestLevelOnlyRises) {
    GameFixture game;
    AnalyticsTrackingBase* t = game.events();
    engine::PlayerPrefs::SetInt("best_level", 5);
    t->EventLevelCheck(QuillmarkEventName::LEVEL_WIN, 7, 0);
    game.Step();
    t->EventLevelCheck(QuillmarkEventName::LEVEL_WIN, 4, 0);
    // Gives a wrongly sent property for level 4 the frame it needs to reach the store; without it
    // the count of one below would prove nothing.
    game.Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("best_level"), 7);
    auto best = game.Stored("user_property", "best_level");
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].value, "07");
}

// The start notes the clock and the end sends the time since then as a property: 61.7 s is rounded
// to "62".
TEST(AnalyticsTracking, TheLevelClockRunsFromTheLastStartToTheEnd) {
    GameFixture game;
    AnalyticsTrackingBase* t = game.events();
    t->EventLevelCheck(QuillmarkEventName::LEVEL_START, 12, 0);
    game.world->clock().Advance(61.7);
    t->EventLevelEnd(12, 0, "win");
    // The time is a user property and so reaches the store one frame after the end of the level.
    game.Step();
    auto time = game.Stored("user_property", "current_level_time");
    ASSERT_EQ(time.size(), 1u);
    EXPECT_EQ(time[0].value, "62");
}

TEST(AnalyticsTracking, PropertiesAreSentAFrameLaterInLowerCaseWithTheirFormats) {
    GameFixture game;
    AnalyticsTrackingBase* t = game.events();
    t->SetProperty_TestSegment(1711);
    t->SetProperty_GameCount(3);
    t->SetProperty_LoginDayCount(-1);
    t->SetProperty_CreatedTimestamp(1767600000);
    t->SetProperty_RewardAdsWatchCount(10);
    t->SetProperty_InterstitialAdsCount(0);
    // Both the name and the value are lowered, so text whose capitals matter cannot be sent this
    // way.
    t->SetUserProperty("Mixed_Case", "VaLuE");
    // Nothing may be stored yet in the frame of the call.
    EXPECT_TRUE(game.Stored("user_property", "test_segment").empty());
    game.Step();
    std::vector<std::pair<std::string, std::string>> sent;
    for (auto& r : game.Stored())
        if (r.kind == "user_property") sent.emplace_back(r.name, r.value);
    // Compared as one list, so the properties must also go out in the order of the calls. Small
    // counts are padded, while the segment and the timestamp are already longer than two digits.
    EXPECT_EQ(sent,
              (std::vector<std::pair<std::string, std::string>>{{"test_segment", "1711"},
                                                                {"game_count", "03"},
                                                                {"login_day_count", "-01"},
                                                                {"created_timestamp", "1767600000"},
                                                                {"rv_watched", "10"},
                                                                {"inter_watched", "00"},
                                                                {"mixed_case", "value"}}));
}

// Makes one call for each expected row, in the same order. Names and parameters are compared
// exactly, so a changed spelling, parameter order or value type fails here.
TEST(AnalyticsTracking, TheCatalogueNamesAndParameters) {
    GameFixture game;
    AnalyticsTrackingBase* t = game.events();
    t->ButtonClick(QuillmarkButtonName::GAMEPLAY_RETRY_BUTTON);
    t->AdsComplete10();
    t->AdsComplete20();
    t->UpdateResource("Resources", "Gold", "", 50, TypeActionResources::Earn);
    // The whole number 3 is stored as the floating value 3.0, as is the price 300 below, while the
    // 50 of the resource update stays an integer.
    t->EventSpashLoading(3);
    t->EventAdsCheck(QuillmarkEventName::AD_RV_SUCCESS, "shop",
                     QuillmarkButtonName::SHOP_WATCH_ADS_BUTTON);
    t->EventPurchaseItem("LIVINGROOM_SOFA_2", 300);
    // The first argument and the flag do not appear in the stored parameters. The type and the
    // location come first and the caller's extra pairs follow in their given order.
    t->EventAdsImpression("cat", "interstitial", "gameplay", true,
                          {{"network", "ours"}, {"value", "0.1"}});
    t->PopupShow(QuillmarkPopupName::SHOP);
    t->EventPrepareLevel(-1);
    struct Expect {
        const char* name;
        Params params;
    } expected[] = {
        {"button_click_gameplay_retry_button", {}},
        {"ads_complete_10", {}},
        {"ads_complete_20", {}},
        {"update_resouce",
         {{"item_category", "Resources"},
          {"item_name", "Gold"},
          {"source", ""},
          {"value", int64_t(50)},
          {"type", "Earn"}}},
        {"splash_to_home", {{"loading_time", 3.0}}},
        {"ad_rv_success", {{"location", "shop"}, {"button_name", "shop_watch_ads_button"}}},
        {"purchase_item", {{"purchase_item_id", "LIVINGROOM_SOFA_2"}, {"price", 300.0}}},
        {"ads_impression",
         {{"ad_type", "interstitial"},
          {"ad_location", "gameplay"},
          {"network", "ours"},
          {"value", "0.1"}}},
        {"popup_show_shop", {}},
        {"prepare_level", {{"level_id", "-01"}}},
    };
    auto rows = game.Stored();
    std::vector<engine::Analytics::StoredRecord> events;
    for (auto& r : rows)
        if (r.kind == "event") events.push_back(r);
    // The loop below indexes both lists with one counter, so their lengths must agree before it
    // starts.
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(events[i].name, expected[i].name);
        EXPECT_EQ(events[i].params, expected[i].params);
    }
}

TEST(AnalyticsTracking, EventsAndPropertiesBeforeReadinessWaitAndGoOutOnceInOrder) {
    TempDataDir data;
    TestWorld world;
    // The second argument is what allows sending; with false, as in the editor test below, the
    // sender neither keeps nor sends anything.
    QuillmarkAnalyticsTracking t(nullptr, true);
    t.LogEvent("one", {});
    t.LogEvent("two", {});
    // The start-up's properties come before the service has answered: they must not be lost.
    t.SetProperty_TestSegment(1711);
    t.SetUserProperty("Created_Timestamp", "1767603600");
    EXPECT_EQ(t.listEventCache().size(), 2u);
    EXPECT_EQ(t.PendingProperties().size(), 2u);
    // The events are held in memory only; the store must stay empty until the service is ready.
    EXPECT_TRUE(EventNamesIn(engine::Analytics::Service().file()).empty());
    // Sends the waiting events and properties itself: no frame is stepped in this test, yet both
    // are in the file afterwards.
    t.SetReady();
    t.LogEvent("three", {});
    t.SetReady();  // a second answer sends nothing again
    // Pushing by hand after the lists have been emptied must not repeat "one" and "two".
    t.PushEventCachedToServer();
    EXPECT_TRUE(t.listEventCache().empty());
    EXPECT_TRUE(t.PendingProperties().empty());
    EXPECT_EQ(EventNamesIn(engine::Analytics::Service().file()),
              (std::vector<std::string>{"one", "two", "three"}));
    auto rows = engine::Analytics::ReadAll(engine::Analytics::Service().file());
    ASSERT_TRUE(rows);
    std::vector<std::pair<std::string, std::string>> properties;
    for (auto& r : *rows)
        if (r.kind == "user_property") properties.emplace_back(r.name, r.value);
    EXPECT_EQ(properties, (std::vector<std::pair<std::string, std::string>>{
                              {"test_segment", "1711"}, {"created_timestamp", "1767603600"}}));
}

// Runs SetReady() on one thread against LogEvent() on another. The answer comes after at least
// 100, 400 and 700 events in the three rounds, so the waiting list has a different length each
// time. A lost, doubled or overtaken event breaks the numbered sequence.
TEST(AnalyticsTracking, ReadinessFromAWorkerWhileTheMainThreadLogsLosesAndDoublesNothing) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        TempDataDir data;
        TestWorld world;
        QuillmarkAnalyticsTracking t(nullptr, true);
        // Shared with the worker, which waits on it, so it must be atomic; the plain n below
        // belongs to the main thread alone.
        std::atomic<int> logged = 0;
        // The answer lands in the middle of the stream, a little later each round, and the main
        // thread goes on logging while the waiting events are being sent.
        std::thread worker([&] {
            while (logged.load() < 100 + round * 300) std::this_thread::yield();
            t.SetReady();
        });
        int n = 0;
        // Ends only after 200 events have been logged with the sender seen as ready, so that
        // direct sends are tested too. Afterwards n is the total number logged.
        for (int afterReady = 0; afterReady < 200; ++n) {
            t.LogEvent("e" + std::to_string(n), {});
            ++logged;
            if (t.IsReady()) ++afterReady;
        }
        // Readiness may show before SetReady() has returned, so the file is read only after the
        // join. No ASSERT may stand between the thread's creation and this line, since destroying
        // a joinable thread ends the program.
        worker.join();
        std::vector<std::string> names = EventNamesIn(engine::Analytics::Service().file());
        ASSERT_EQ(names.size(), size_t(n));
        // With exactly n names and each at its own index, there is no room for a gap, a repeat or
        // a swap.
        for (int i = 0; i < n; ++i) ASSERT_EQ(names[size_t(i)], "e" + std::to_string(i));
        EXPECT_TRUE(t.listEventCache().empty());
    }
}

// Outside a real build nothing may pile up either: the list stays empty before readiness as well
// as after it.
TEST(AnalyticsTracking, InTheEditorNothingIsSentOrKept) {
    TempDataDir data;
    TestWorld world;
    QuillmarkAnalyticsTracking t(nullptr, false);
    t.LogEvent("one", {});
    EXPECT_TRUE(t.listEventCache().empty());
    t.SetReady();
    t.LogEvent("two", {});
    t.SetProperty_TestSegment(3);
    EXPECT_TRUE(engine::Analytics::ReadAll(engine::Analytics::Service().file())->empty());
}

TEST(BaseTracking, AnUnavailableServiceIsLoggedByStatusAndEventsKeepWaiting) {
    GameFixture game(false);
    // Must come before Init(), which is what makes the service try to open its store.
    engine::Analytics::Service().SetFile(game.data.dir());  // a folder: the store cannot be made
    LogCapture log;
    QuillmarkTracking* tracking = QuillmarkTracking::Instance();
    ASSERT_NE(tracking, nullptr);
    tracking->Init();
    // The answer arrives asynchronously; without the wait the checks could run before the status
    // has been logged.
    engine::Analytics::Service().WaitForAnswers();
    EXPECT_TRUE(log.Contains("UnavailableOther"));
    EXPECT_FALSE(tracking->IsReady());
    // The sender exists although the service failed, so callers can go on logging and their events
    // join the waiting list.
    BaseTracking::Events()->LogEvent("waiting", {});
    EXPECT_EQ(BaseTracking::Events()->listEventCache().size(), 1u);
}

// Follows the three stages of a start: no sender before Init(), a sender that only collects right
// after it, and a ready one once the service has answered. "early" is logged in the second stage
// and "late" in the third, and both arrive in that order.
TEST(BaseTracking, StartUpMakesTheSenderAndTheAnswerMakesItReady) {
    GameFixture game(false);
    EXPECT_EQ(BaseTracking::Events(), nullptr);  // before the start-up calls are skipped
    QuillmarkTracking* tracking = QuillmarkTracking::Instance();
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->gameObject()->name, "(singleton) BaseTracking");
    tracking->Init();
    ASSERT_NE(BaseTracking::Events(), nullptr);
    BaseTracking::Events()->LogEvent("early", {});
    engine::Analytics::Service().WaitForAnswers();
    EXPECT_TRUE(tracking->IsReady());
    BaseTracking::Events()->LogEvent("late", {});
    EXPECT_EQ(EventNames(game), (std::vector<std::string>{"early", "late"}));
}
