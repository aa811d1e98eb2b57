// A marshmallow level of the series in the free house, played by the finger into a dead end: the
// note and the hand on the way out are on screen above the board.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/marshmallow/marshmallow_level_data.h"
#include "platform/screenshot.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"
#include "ui/video_notice.h"

TEST(MarshmallowInTheHouse, AMoveIntoADeadEndShowsTheWayOutOnScreen) {
    testing_support::TempDataDir data;
    testing_support::WriteFinishedStory({.table = true});
    auto host = testing_support::StartApp(data, "ModePlay");
    host->StepSeconds(0.5);
    LevelManager* lm = LevelManager::Existing();
    ASSERT_NE(lm, nullptr);
    // The second level: the first is the tutorial, which has no button bar.
    PlayerDataPrefabs::MARSHMALLOW_LEVEL(2);
    lm->LoadMarshMallowLevel(2);
    host->StepSeconds(0.2);
    ASSERT_TRUE(lm->currentLevel);
    auto* game = lm->currentLevel->GetComponentInChildren<MarshmallowGameplay>(true);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->noMovesHint && game->wayOutPointer);
    // The level's own boxes give way to a small board one move from a dead end, started again
    // as a restart starts it.
    MarshmallowLevelData* level = game->gamePlayData.Get();
    ASSERT_NE(level, nullptr);
    level->totalBox = 4;
    level->boxes = {{{"Lemon", "Vanilla", "Vanilla"}},
                    {{"Strawberry", "Vanilla", "Vanilla"}},
                    {{"Strawberry", "Lemon"}},
                    {{"Lemon", "Strawberry", "Strawberry", "Lemon"}}};
    game->InitGamePlay(game->winCallback);
    host->StepFrames(2);

    ASSERT_TRUE(host->TapObject("Box3"));
    ASSERT_TRUE(host->TapObject("Box2"));
    ASSERT_TRUE(host->StepUntil([&] { return game->idle(); }, 3));
    host->StepSeconds(1);
    ASSERT_TRUE(game->stuck());
    EXPECT_TRUE(game->noMovesHint->activeInHierarchy());
    EXPECT_TRUE(game->wayOutPointer->activeInHierarchy());
    if (const char* dir = std::getenv("WH_SCREENSHOT_DIR"))
        EXPECT_TRUE(engine::Screenshot::SavePng(
            host->world(), (std::filesystem::path(dir) / "marshmallow_dead_end.png").string(),
            720, 1280));
    // The hand's undo is a way on: pressed, the note goes and the board moves again.
    ASSERT_TRUE(host->TapObject("BackButton"));
    ASSERT_TRUE(host->StepUntil([&] { return game->idle(); }, 3));
    EXPECT_FALSE(game->stuck());
    EXPECT_FALSE(game->noMovesHint->activeInHierarchy());
    // The extra box costs a video, and none has loaded in this run: the player is told so.
    ASSERT_FALSE(VideoNotice::Instance()->Showing());
    ASSERT_TRUE(host->TapObject("TubeButton"));
    EXPECT_TRUE(VideoNotice::Instance()->Showing());
    EXPECT_EQ(game->TubeLeftCount(), 1);
}
