/*
 * Drives GameManager through a player's course: first start and segment draw, login days, finished
 * levels, rating popup, ads, scene changes, pause and quit. The manager acts on the rest of the
 * game through its hooks, so the tests fill these with recorders, call a method and compare the
 * recorded calls, the player record and what reached disk. GameFixture gives them the world and
 * the manager. Hooks and record fields have to be set before the call or step that reads them, and
 * the hooks again after Restart, which quits and starts the game anew on the same saved data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "platform/app_pause.h"
#include "platform/prefs.h"
#include "services/tracking_helper.h"
#include "support/game_fixture.h"
#include "support/temp_assets.h"

using testing_support::GameFixture;
using testing_support::LogCapture;

namespace {

// What the parts behind the hooks were asked to do, in order.
struct Flow {
    std::vector<std::string> calls;
    GameType type = GameType::Story;
    HousePosition room = HousePosition::LivingRoom;
    // Kept so that a test can leave the popup open and close it when it likes.
    std::function<void()> pendingRateClose;

    // The hooks keep this pointer, so the Flow must stay in place while the manager may call them.
    // The game type and room are read at each call, so a test may change them after attaching.
    void Attach(GameManager* gm) {
        GameFlowHooks& h = gm->hooks;
        h.currentGameType = [this] { return type; };
        h.currentHousePosition = [this] { return room; };
        h.loadNormalLevel = [this](int n) { calls.push_back("load " + std::to_string(n)); };
        h.destroyLevel = [this] { calls.push_back("destroy level"); };
        h.setMCDefaultPos = [this] { calls.push_back("mc default pos"); };
        h.setCanMCMove = [this](bool v) { calls.push_back(v ? "mc can move" : "mc cannot move"); };
        h.setMCSkin = [this](std::string_view s) { calls.push_back("skin " + std::string(s)); };
        h.setMCAnimation = [this](std::string_view a, bool loop) {
            calls.push_back("anim " + std::string(a) + (loop ? " loop" : " once"));
        };
        h.enableRoomOption = [this](HousePosition r) {
            calls.push_back("room option " + std::to_string(int(r)));
        };
        h.startFreeHouse = [this] { calls.push_back("free house"); };
        h.showHouseHud = [this] { calls.push_back("house hud"); };
        h.openRatePopup = [this](std::function<void()> onHide) {
            calls.push_back("rate popup");
            pendingRateClose = std::move(onHide);
        };
        h.showInterstitial = [this](std::string_view loc, std::string_view button) {
            calls.push_back("inter " + std::string(loc) + " " + std::string(button));
        };
    }
    int Count(const std::string& call) const {
        return int(std::count(calls.begin(), calls.end(), call));
    }
};

// Counts the posts of one event from its construction on. The listener holds this pointer and is
// registered on the bus of the current scene, so the fixture has to exist first.
struct EventCounter {
    explicit EventCounter(EventID id) {
        EventDispatcher::Instance()->RegisterListener(
            id, [this](engine::Component*, const std::any&) { ++count; });
    }
    int count = 0;
};

// Reads the record through a new PrefStore on the same file, so it shows what is on disk and not
// just what PlayerPrefs holds in memory.
std::string StoredText() {
    engine::PrefStore fresh(engine::PlayerPrefs::DefaultFile());
    return fresh.GetString(UtilityGame::kDataCreatePlayerKey);
}

}  // namespace

TEST(GameManager, InitSetsTheFrameRateAndTheTwelveLanguages) {
    GameFixture game(false);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    ASSERT_EQ(game.gm->systemLanguages.size(), 12u);
    EXPECT_EQ(game.gm->systemLanguages.front().prefix, "en");
    EXPECT_EQ(game.gm->systemLanguages.back().name, "ไทย");
    EXPECT_TRUE(game.gm->segment);
    EXPECT_TRUE(GameManager::newPlayerData);
}

TEST(GameManager, ASegmentIsDrawnOncePerInstallAndSavedAtOnce) {
    struct Case {
        int r;
        int segment;
    } cases[] = {{0, 1710}, {33, 1710}, {34, 1711}, {66, 1711}, {67, 1712}, {99, 1712}};
    // The draw falls into three parts: up to 33 gives segment 0, up to 66 segment 1, the rest up
    // to 99 segment 2, each put behind the version digits as 1710, 1711 or 1712.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        LogCapture log;
        GameFixture game(true, c.r);
        int remoteAsked = 0;
        // Set before the first step, since the draw and the remote config request happen there.
        game.gm->hooks.checkRemoteConfig = [&](int s) { remoteAsked = s; };
        game.Step(2);
        EXPECT_TRUE(log.Contains("Random segment rate: " + std::to_string(c.r)));
        EXPECT_EQ(game.gm->dataCreatePlayer.testSegment, c.segment);
        EXPECT_EQ(remoteAsked, c.segment);
        EXPECT_NE(StoredText().find("\"testSegment\":" + std::to_string(c.segment)),
                  std::string::npos);
        auto property = game.Stored("user_property", "test_segment");
        ASSERT_EQ(property.size(), 1u);
        EXPECT_EQ(property[0].value, std::to_string(c.segment));
    }
}

TEST(GameManager, ALoadedSegmentIsNeverDrawnAgain) {
    LogCapture log;
    GameFixture game(false, 80);
    game.Step();
    EXPECT_EQ(game.gm->dataCreatePlayer.testSegment, 1712);
    game.Restart();
    int remoteAsked = 0;
    game.gm->hooks.checkRemoteConfig = [&](int s) { remoteAsked = s; };
    // A new draw would now give 1710, so a segment that stays 1712 proves none was made.
    game.gm->segmentRate = [] { return 0; };
    // The first start logged its draw; without this the check below would find that old line.
    log.lines.clear();
    game.Step();
    EXPECT_FALSE(GameManager::newPlayerData);
    EXPECT_EQ(game.gm->dataCreatePlayer.testSegment, 1712);
    EXPECT_FALSE(log.Contains("Random segment rate"));
    EXPECT_EQ(remoteAsked, 1712);  // asked whether or not a draw was made
}

TEST(GameManager, LoginDaysCountOncePerStartAfterAFullDay) {
    GameFixture game;
    // The default clock starts at 09:00 on the 5th; the record's day began at midnight.
    EXPECT_EQ(game.gm->dataCreatePlayer.loginDay, 0);
    // Hours are counted from the previous start, so they add up: 09:00 + 14.9 h is 23:54, and 0.2
    // h more is 00:06 the next day.
    struct Step {
        double hoursLater;
        int loginDay;
        const char* dailyTime;
    } steps[] = {
        {14.9, 0, "2026-01-05 00:00:00"},  // 23:54 on the 5th: under a day
        {0.2, 1, "2026-01-06 00:00:00"},   // 00:06 on the 6th
        {80, 2, "2026-01-09 00:00:00"},    // days away count once
        {10, 2, "2026-01-09 00:00:00"},    // 18:06 on the 9th
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hoursLater);
        // A start counts once a full day has passed since the saved midnight, and that midnight
        // then moves to the current day; the 80 h absence thus adds one login, not three.
        game.Restart(s.hoursLater);
        game.Step();
        EXPECT_EQ(game.gm->dataCreatePlayer.loginDay, s.loginDay);
        EXPECT_EQ(DailyTimeText(game.gm->dataCreatePlayer.dailyTime), s.dailyTime);
    }
    std::vector<std::string> reported;
    // Only a start that raised the count reports it, as two digits.
    for (auto& p : game.Stored("user_property", "login_day_count")) reported.push_back(p.value);
    EXPECT_EQ(reported, (std::vector<std::string>{"01", "02"}));
}

TEST(GameManager, CompletingAStoryLevelAdvancesSavesPostsAndLoadsTheNext) {
    GameFixture game;
    Flow flow;
    flow.Attach(game.gm);
    EventCounter updated(EventID::UpdateLevel);
    TrackingHelper::countRetry = 3;
    game.gm->dataCreatePlayer.currentLevel = 2;
    game.gm->dataCreatePlayer.lastLevel = 2;
    // true allows an interstitial, which is asked for before the next level is loaded; with false
    // the level is loaded without one.
    game.gm->CompleteLevel(true);
    DataCreatePlayer& d = game.gm->dataCreatePlayer;
    EXPECT_EQ(d.currentLevel, 3);
    EXPECT_EQ(d.lastLevel, 3);
    EXPECT_EQ(d.countLevel, 2);
    EXPECT_EQ(updated.count, 1);
    EXPECT_EQ(TrackingHelper::countRetry, 0);
    EXPECT_EQ(flow.calls,
              (std::vector<std::string>{"inter gameplay gameplay_complete_button", "load 3"}));
    EXPECT_NE(StoredText().find("\"currentLevel\":3"), std::string::npos);
}

TEST(GameManager, TheRatingPopupComesAtLevelsSixNineToEighteenAndHoldsTheNextLevel) {
    for (int finished = 1; finished <= 19; ++finished) {
        SCOPED_TRACE(finished);
        GameFixture game(false);
        Flow flow;
        flow.Attach(game.gm);
        game.gm->dataCreatePlayer.lastLevel = finished;
        game.gm->dataCreatePlayer.currentLevel = finished;
        game.gm->CompleteLevel(false);
        // The popup goes by the level to come: finishing 5 gives 6 and opens it, finishing 6 gives
        // 7 and loads at once.
        int next = finished + 1;
        bool rate = next == 6 || next == 9 || next == 12 || next == 15 || next == 18;
        if (!rate) {
            EXPECT_EQ(flow.calls, (std::vector<std::string>{"load " + std::to_string(next)}));
            continue;
        }
        // No load is recorded yet: the next level waits until the popup's close callback runs.
        EXPECT_EQ(flow.calls, (std::vector<std::string>{"rate popup"}));
        ASSERT_TRUE(flow.pendingRateClose);
        flow.pendingRateClose();
        EXPECT_EQ(flow.calls.back(), "load " + std::to_string(next));
    }
    GameFixture rated(false);
    Flow flow;
    flow.Attach(rated.gm);
    // A rated player goes straight on to level 6. Only lastLevel is set here, so the next level is
    // seen to come from it: 5 + 1.
    rated.gm->dataCreatePlayer.isRate = true;
    rated.gm->dataCreatePlayer.lastLevel = 5;
    rated.gm->CompleteLevel(true);
    EXPECT_EQ(flow.calls,
              (std::vector<std::string>{"inter gameplay gameplay_complete_button", "load 6"}));
}

TEST(GameManager, ClosingTheRatingPopupShowsTheInterstitialBeforeTheLevel) {
    GameFixture game(false);
    Flow flow;
    flow.Attach(game.gm);
    game.gm->dataCreatePlayer.lastLevel = 8;
    game.gm->CompleteLevel(true);
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"rate popup"}));
    flow.pendingRateClose();
    EXPECT_EQ(flow.calls, (std::vector<std::string>{
                              "rate popup", "inter gameplay gameplay_complete_button", "load 9"}));
}

TEST(GameManager, FinishingTheStoryReturnsToTheFreeHouse) {
    GameFixture game(false);
    Flow flow;
    flow.Attach(game.gm);
    // Level 20 is the last of the story; 21 stands for a finished one, so the house is set up and
    // no level is loaded.
    game.gm->dataCreatePlayer.currentLevel = 20;
    game.gm->dataCreatePlayer.lastLevel = 20;
    game.gm->CompleteLevel(false);
    EXPECT_EQ(game.gm->dataCreatePlayer.currentLevel, 21);
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"destroy level", "mc default pos",
                                                    "skin Emotions/Smile", "anim Happy Dance once",
                                                    "room option 1", "free house", "house hud"}));
    // Cleared so that only the delayed calls remain: moving comes back between 0.45 and 0.55 s,
    // the idle animation by 0.85 s at the latest.
    flow.calls.clear();
    game.world->StepSeconds(0.45);
    EXPECT_TRUE(flow.calls.empty());
    game.world->StepSeconds(0.1);
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"mc can move"}));
    game.world->StepSeconds(0.3);
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"mc can move", "anim Idle loop"}));
}

TEST(GameManager, ASeriesLevelAfterTheStoryRaisesItsOwnCounterAndReturnsHome) {
    struct Case {
        GameType type;
        HousePosition room;
        const char* key;
        const char* roomCall;
    } cases[] = {
        {GameType::VexaLumo, HousePosition::LivingRoom, "VEXALUMO_LEVEL", "room option 1"},
        {GameType::MarshMallow, HousePosition::BedRoom, "MARSHMALLOW_LEVEL", "room option 2"},
        {GameType::MarshMallow, HousePosition::Garden, "MARSHMALLOW_LEVEL", nullptr},
    };
    // The room option carries the number of the room, 1 for LivingRoom and 2 for BedRoom; the
    // Garden row has no call to look for, so it checks that option 0 isn't used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameFixture game(false);
        Flow flow;
        flow.Attach(game.gm);
        flow.type = c.type;
        flow.room = c.room;
        // With the story at 21 a win goes to the counter of the current series, 4 to 5, and
        // currentLevel stays.
        game.gm->dataCreatePlayer.currentLevel = 21;
        game.gm->dataCreatePlayer.lastLevel = 21;
        engine::PlayerPrefs::SetInt(c.key, 4);
        game.gm->CompleteLevel(true);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key), 5);
        EXPECT_EQ(game.gm->dataCreatePlayer.currentLevel, 21);
        EXPECT_EQ(game.gm->dataCreatePlayer.countLevel, 2);
        // Unlike the win that ends the story, a series win doesn't start the free house again.
        EXPECT_EQ(flow.Count("free house"), 0);
        EXPECT_EQ(flow.Count("inter gameplay gameplay_complete_button"), 1);
        EXPECT_EQ(flow.Count("destroy level"), 1);
        EXPECT_EQ(flow.Count("house hud"), 1);
        if (c.roomCall)
            EXPECT_EQ(flow.Count(c.roomCall), 1);
        else
            EXPECT_EQ(flow.Count("room option 0"), 0);
        // The counter went to disk with the record's save.
        EXPECT_EQ(engine::PrefStore(engine::PlayerPrefs::DefaultFile()).GetInt(c.key), 5);
    }
}

TEST(GameManager, SegmentTwoSeesAnInterstitialOnEverySecondCompletionOfARun) {
    GameFixture game(false, 90);  // draw 2
    game.Step();
    ASSERT_EQ(game.gm->dataCreatePlayer.testSegment, 1712);
    const std::string inter = "inter gameplay gameplay_complete_button";
    for (int run = 0; run < 2; ++run) {
        Flow flow;
        flow.Attach(game.gm);
        std::vector<int> shown;
        for (int i = 1; i <= 3; ++i) {
            game.gm->dataCreatePlayer.lastLevel = 10 + i;  // clear of the rating levels
            // This flag keeps the popup away: i = 1 makes lastLevel 11 and the next level 12,
            // where an unrated player would be asked.
            game.gm->dataCreatePlayer.isRate = true;
            int before = flow.Count(inter);
            game.gm->CompleteLevel(true);
            shown.push_back(flow.Count(inter) - before);
        }
        EXPECT_EQ(shown, (std::vector<int>{0, 1, 0}));
        game.Restart();  // the count begins again
    }
}

TEST(GameManager, CheckRateSaveLastLevelAndRandomLevel) {
    GameFixture game(false);
    EventCounter rate(EventID::ShowRate);
    DataCreatePlayer& d = game.gm->dataCreatePlayer;
    struct Case {
        int countLevel;
        bool isRate, shows;
    } cases[] = {{5, false, true},
                 {10, false, true},
                 {6, false, false},
                 {5, true, false},
                 {1, false, false}};
    int posted = 0;
    // In these rows a popup is due when the player hasn't rated and countLevel is 5 or 10, not 1
    // or 6. The event must be posted exactly when CheckRate returns true, so the total goes 1, 2
    // and stays there.
    for (const Case& c : cases) {
        d.countLevel = c.countLevel;
        d.isRate = c.isRate;
        EXPECT_EQ(game.gm->CheckRate(), c.shows) << c.countLevel;
        posted += c.shows;
        EXPECT_EQ(rate.count, posted);
    }
    // SaveLastLevel only raises: 7 replaces 4, but 3 later leaves 7 in place.
    d.currentLevel = 7;
    d.lastLevel = 4;
    game.gm->SaveLastLevel();
    EXPECT_EQ(d.lastLevel, 7);
    d.currentLevel = 3;
    game.gm->SaveLastLevel();
    EXPECT_EQ(d.lastLevel, 7);
    // The count is an upper bound that isn't reached: with 60 the draw runs from 1 to 59.
    game.gm->hooks.levelCount = [] { return 60; };
    for (int i = 0; i < 200; ++i) {
        int n = game.gm->GetRandomLevel();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 59);
    }
}

TEST(GameManager, InterstitialRequestOnlyWhenNoneIsLoaded) {
    GameFixture game(false);
    bool loaded = true;
    int requests = 0;
    game.gm->hooks.hasInterstitial = [&] { return loaded; };
    game.gm->hooks.requestInterstitial = [&] { ++requests; };
    game.gm->RequestInterstitialAds();
    EXPECT_EQ(requests, 0);
    loaded = false;
    game.gm->RequestInterstitialAds();
    EXPECT_EQ(requests, 1);
}

TEST(GameManager, SetCheatTurnsOnTestModeAndShowsTheReporter) {
    GameFixture game(false);
    engine::GameObject* reporter = engine::GameObject::Create("Reporter");
    reporter->SetActive(false);
    game.gm->reporter = reporter;
    game.gm->SetCheat();
    EXPECT_TRUE(game.gm->isTest);
    EXPECT_TRUE(reporter->activeSelf());
}

TEST(GameManager, LoadSceneSwitchesBetweenTheTwoScenes) {
    testing_support::TempAssets assets;
    // Small asset files of the test's own: the managers' prefabs and one plain object for each
    // scene, so the name of the active scene tells which one was loaded.
    assets.Write("Managers/GameManager.json", R"({"components": [{"type": "GameManager"}]})");
    assets.Write("Managers/ResourcesUtil.json", R"({"components": [{"type": "ResourcesUtil"}]})");
    assets.Write("Scenes/ModePlay.json", R"({"objects": [{"name": "Play"}]})");
    assets.Write("Scenes/Home.json", R"({"objects": [{"name": "Loading"}]})");
    GameFixture game(false);
    game.gm->LoadScene(TypeScene::Gameplay);
    game.Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "ModePlay");
    game.gm->LoadScene(TypeScene::MainMenu);
    game.Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Home");
    game.gm->LoadScene(TypeScene(7));  // not a scene kind: nothing
    game.Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Home");
    EXPECT_EQ(GameManager::Instance(), game.gm);  // kept across the loads
}

TEST(GameManager, GoingToTheBackgroundAndQuittingBothSave) {
    GameFixture game;
    game.gm->dataCreatePlayer.gameCount = 8;  // changed but not saved
    // Only the pause can have written the 8, as nothing else saves in between.
    engine::SendApplicationPause(game.world->world, true);
    EXPECT_NE(StoredText().find("\"gameCount\":8"), std::string::npos);
    engine::SendApplicationPause(game.world->world, false);

    // The 9 is again unsaved, so reading it after Restart shows that quitting wrote it.
    game.gm->dataCreatePlayer.gameCount = 9;
    engine::PlayerPrefs::SetInt("count_level_4", 2);
    game.gm->dataCreatePlayer.currentLevel = 4;
    TrackingHelper::countRetry = 1;
    game.Restart();  // quits first
    EXPECT_EQ(game.gm->dataCreatePlayer.gameCount, 9);
    // Quitting in the middle of level 4 also ends that level for the statistics, once; the id and
    // the retry are written with two digits.
    auto ended = game.Stored("event", "level_end");
    ASSERT_EQ(ended.size(), 1u);
    using P = engine::Analytics::Parameter;
    EXPECT_EQ(ended[0].params,
              (std::vector<P>{{"level_id", "04"}, {"level_retry", "02"}, {"result", "quit"}}));
}
