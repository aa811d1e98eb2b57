// The autoplay bot in the trick-puzzle series: from a finished story it walks to the TV, solves
// the puzzles through the finger and the end window, and past twenty the TV starts over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/screen.h"
#include "app/headless_host.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "house/level_manager.h"
#include "house/room_access.h"
#include "house/rooms/living_room_controller.h"
#include "platform/prefs.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"

using testing_support::TempDataDir;

namespace {
// A finished story with the TV in the living room, and the series counter at `vl`.
void WriteFinishedStory(int vl) {
    testing_support::WriteFinishedStory(
        {.tv = 2, .more = [vl] { PlayerDataPrefabs::VEXALUMO_LEVEL(vl); }});
}

struct AutoplayTricks : ::testing::Test {
    TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;
    std::vector<std::string> lines;

    void Boot(int vl) {
        WriteFinishedStory(vl);
        host = testing_support::StartApp(data);
    }
    app::AutoplayResult Run(const std::string& goal) {
        auto parsed = app::ParseAutoplayGoal(goal);
        EXPECT_TRUE(parsed);
        return app::Autoplay(*host, *parsed,
                             [&](const std::string& line) { lines.push_back(line); });
    }
    // One more tap on the TV, by the finger; the name of the template it opened.
    std::string TapTheTv() {
        LevelManager* lm = LevelManager::Existing();
        EXPECT_NE(lm, nullptr);
        if (!lm) return "";
        EXPECT_FALSE(lm->isGameplaying);
        host->StepSeconds(1);
        EXPECT_EQ(LevelManager::currentHousePosition, HousePosition::LivingRoom);
        EXPECT_TRUE(app::autoplay::TapCollider(*host, LivingRoomEntrance(lm->livingRoomObj.Get())));
        host->StepSeconds(0.5);
        EXPECT_TRUE(lm->isGameplaying);
        return lm->currentLevel ? lm->currentLevel->name : "";
    }
};
}  // namespace

TEST_F(AutoplayTricks, SolvesTheLastSixPuzzlesAndTheTvStartsOverAtPuzzleOne) {
    Boot(15);
    app::AutoplayResult r = Run("vl:21");
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(PlayerDataPrefabs::VEXALUMO_LEVEL(), 21);
    ASSERT_EQ(lines.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(lines[size_t(i)].rfind("vl level " + std::to_string(15 + i) + " finished", 0), 0u)
            << lines[size_t(i)];

    EXPECT_EQ(TapTheTv().rfind("Level101", 0), 0u);
}

TEST_F(AutoplayTricks, SolvesAllTwentyPuzzlesInOrderFromTheFirst) {
    Boot(1);
    app::AutoplayResult r = Run("vl:21");
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(PlayerDataPrefabs::VEXALUMO_LEVEL(), 21);
    ASSERT_EQ(lines.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(lines[size_t(i)].rfind("vl level " + std::to_string(1 + i) + " finished", 0), 0u)
            << lines[size_t(i)];
    EXPECT_EQ(TapTheTv().rfind("Level101", 0), 0u);
}

// The same on a tall phone and on a tablet: every answer is in reach of the finger there too.
TEST_F(AutoplayTricks, SolvesAllTwentyPuzzlesOnATallPhoneAndATablet) {
    struct Shape {
        int width, height;
    };
    for (Shape s : {Shape{1080, 2340}, Shape{768, 1024}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        host.reset();
        lines.clear();
        WriteFinishedStory(1);
        host = testing_support::StartApp(data, "", s.width, s.height);
        app::AutoplayResult r = Run("vl:21");
        ASSERT_TRUE(r.reached) << r.reason;
        EXPECT_EQ(PlayerDataPrefabs::VEXALUMO_LEVEL(), 21);
        EXPECT_EQ(lines.size(), 20u);
    }
}
