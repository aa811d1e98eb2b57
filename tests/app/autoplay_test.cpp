// The autoplay bot: its goals, a marshmallow run from a finished story played through taps, and
// a stuck run that says why.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/level_manager.h"
#include "house/room_access.h"
#include "house/rooms/bed_room_controller.h"
#include "platform/prefs.h"
#include "support/temp_data_dir.h"

using testing_support::TempDataDir;

TEST(AutoplayGoal, ParsesTheThreeKindsAndRefusesTheRest) {
    using Kind = app::AutoplayGoal::Kind;
    struct Case {
        const char* text;
        bool ok;
        Kind kind;
        int level;
    } cases[] = {
        {"story:6", true, Kind::Story, 6},   {"vl:1", true, Kind::VexaLumo, 1},
        {"mm:3", true, Kind::Marshmallow, 3}, {"mm:0", false, {}, 0},
        {"mm:-2", false, {}, 0},              {"mm:", false, {}, 0},
        {"mm3", false, {}, 0},                {"cats:3", false, {}, 0},
        {"mm:3x", false, {}, 0},              {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        auto goal = app::ParseAutoplayGoal(c.text);
        ASSERT_EQ(goal.has_value(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(goal->kind, c.kind) << c.text;
        EXPECT_EQ(goal->level, c.level) << c.text;
    }
}

namespace {
// A save with the story finished: the cat seat of chapter 11 and the bedside table placed,
// written by the record code.
void WriteFinishedStory() {
    engine::World world(std::make_unique<engine::SimulatedClock>());
    DataCreatePlayer record;
    record.currentLevel = 21;
    record.lastLevel = 21;
    record.testSegment = 1710;
    UtilityGame::SaveUserData(record);
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(1);
    PlayerDataPrefabs::BUY_LIVINGROOM_CATSIT(1);
    PlayerDataPrefabs::BEDROOM_UNLOCK_TABLE(1);
    PlayerDataPrefabs::BUY_BEDROOM_TABLE(1);
    PlayerDataPrefabs::PASS_MOVE_TUTORIAL(1);
    engine::PlayerPrefs::Save();
}

struct AutoplayRun : ::testing::Test {
    TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    std::vector<std::string> lines;

    void SetUp() override {
        WriteFinishedStory();
        data.Restart();
        app::Options o;
        o.headless = true;
        o.dataDir = data.dir().string();
        host = std::make_unique<app::HeadlessHost>(o);
    }
    app::AutoplayResult Run(const std::string& goal, app::AutoplayLimits limits = {}) {
        auto parsed = app::ParseAutoplayGoal(goal);
        EXPECT_TRUE(parsed);
        return app::Autoplay(
            *host, *parsed, [&](const std::string& line) { lines.push_back(line); }, limits);
    }
};
}  // namespace

TEST_F(AutoplayRun, SolvesTheFirstMarshmallowLevelThroughTaps) {
    ASSERT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 1);
    app::AutoplayResult r = Run("mm:2");
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("mm level 1 finished", 0), 0u) << lines[0];
    // The story record is untouched by a marshmallow level.
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 21);
}

TEST_F(AutoplayRun, AGoalAlreadyReachedEndsAtOnce) {
    app::AutoplayResult r = Run("mm:1");
    EXPECT_TRUE(r.reached);
    EXPECT_TRUE(lines.empty());
}

TEST_F(AutoplayRun, WithoutTheTableItIsStuckAndSaysSo) {
    // Let the house wake up, then take the bedside table away.
    ASSERT_TRUE(host->StepUntil([] { return LevelManager::Existing() != nullptr; }, 10));
    host->StepSeconds(0.5);
    LevelManager* lm = LevelManager::Existing();
    engine::GameObject* table = BedRoomEntrance(lm->bedRoomObj.Get());
    ASSERT_NE(table, nullptr);
    table->SetActive(false);

    app::AutoplayLimits limits;
    limits.idleSeconds = 20;
    app::AutoplayResult r = Run("mm:2", limits);
    EXPECT_FALSE(r.reached);
    EXPECT_NE(r.reason.find("nothing to do for 20 s"), std::string::npos) << r.reason;
    EXPECT_NE(r.reason.find("bedroom"), std::string::npos) << r.reason;
    EXPECT_EQ(PlayerDataPrefabs::MARSHMALLOW_LEVEL(), 1);
    EXPECT_TRUE(lines.empty());
}
