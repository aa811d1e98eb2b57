// Chapter 5 played through the headless host: the MC's wish, the TV's add button, the pair-link
// board cleared by taps, the TV choice, the end-of-level window, and the rating prompt that
// holds the next chapter back until it is closed.
#include "story/level5_controller.h"

#include <algorithm>

#include "house/rooms/living_room_controller.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "story/chapter_fixture.h"

namespace {

struct Chapter5 : story_test::ChapterFixture {
    Level5Controller* level() { return Level<Level5Controller>(); }

    void BootHere(int segment) {
        // A replay must start without the TV of an earlier run; the rating prompt is still to
        // come.
        Boot({.level = 5, .segment = segment, .more = [] {
                  testing_support::Place(PlayerDataPrefabs::SLOT_LIVINGROOM_TV, 2);
              }});
    }
    void PlayToTheBoard() {
        Level5Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_TV());
        EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TV_USED(), 0);
        EXPECT_TRUE(Shown("LivingRoom"));
        EXPECT_FALSE(Shown("AddTVButton"));
        CloseBubble("I want to watch TV now, let's set up one here");
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_TV());
        ASSERT_TRUE(host->StepUntil([&] { return Shown("AddTVButton"); }, 2));
        EXPECT_TRUE(l->isPlayable);
        ASSERT_TRUE(host->TapObject("AddTVButton"));
        host->StepFrames(2);
        EXPECT_FALSE(Shown("AddTVButton"));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_FALSE(l->isPlayable);
        EXPECT_TRUE(Shown("Game"));
        EXPECT_FALSE(MCShown()) << "the MC steps aside for the board";
        ExpectBoardOverRoom();
    }
    // Every picture of the board is drawn above every picture of the room.
    void ExpectBoardOverRoom() {
        int roomTop = 0;
        for (auto* r : LivingRoomController::Instance()
                           ->gameObject()
                           ->GetComponentsInChildren<engine::SpriteRenderer>(true))
            roomTop = std::max(roomTop, r->sortingOrder);
        auto* board = Board();
        ASSERT_NE(board, nullptr);
        for (auto* r : board->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
            EXPECT_GT(r->sortingOrder, roomTop) << r->gameObject()->name;
    }
    PikachuGameplay* Board() {
        engine::GameObject* game = host->Find("Game");
        return game ? game->GetComponentInChildren<PikachuGameplay>() : nullptr;
    }
    // The story level object the level manager holds now, or "" without one.
    std::string LevelName() {
        LevelManager* lm = LevelManager::Existing();
        engine::GameObject* go = lm ? lm->currentLevel.Get() : nullptr;
        return go ? go->name : "";
    }
    bool RatePromptShown() { return Shown("RateObject"); }
    // After the chapter's completion: the prompt holds game time and the next chapter until it
    // is closed.
    void CloseTheRatingPromptIntoChapter6() {
        ASSERT_TRUE(host->StepUntil([&] { return RatePromptShown(); }, 3));
        EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 6);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        host->StepSeconds(3);
        EXPECT_TRUE(RatePromptShown());
        EXPECT_NE(level(), nullptr) << "chapter 6 must wait for the prompt";
        EXPECT_NE(LevelName(), "Level6");

        ASSERT_TRUE(host->TapObject("LaterButton"));
        host->StepFrames(3);
        EXPECT_FALSE(RatePromptShown());
        EXPECT_EQ(engine::Time::timeScale(), 1);
        ASSERT_TRUE(host->StepUntil([&] { return LevelName() == "Level6"; }, 3));
        EXPECT_EQ(level(), nullptr);
    }
};

}  // namespace

TEST_F(Chapter5, PlayedFromTheWishToTheTVTheWindowAndTheRatingPrompt) {
    BootHere(1710);
    PlayToTheBoard();
    PlayPairLink(Board(), [this] { Shot("chapter5"); });
    CloseBubble("Well done for me.");
    EXPECT_TRUE(MCShown());
    EXPECT_TRUE(endGames.empty()) << "the window waits for the TV";
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TV_USED(), 1);
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_FALSE(RatePromptShown());

    Next();
    CloseTheRatingPromptIntoChapter6();
}

TEST_F(Chapter5, InSegment1711TheWindowComesFirstThenTheTVThenTheRatingPrompt) {
    BootHere(1711);
    PlayToTheBoard();
    PlayPairLink(Board());
    host->StepSeconds(3);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_FALSE(Shown("ChooseFreeButton"));

    Next();
    CloseBubble("Well done for me.");
    EXPECT_FALSE(RatePromptShown()) << "the prompt waits for the TV";
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 5);
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TV_USED(), 1);
    CloseTheRatingPromptIntoChapter6();
}

using Chapter5Bot = story_test::BotRun;

TEST_P(Chapter5Bot, PlaysItFromASaveAtIt) {
    PlaysThrough(5, &PlayerDataPrefabs::LIVINGROOM_TV_USED);
}

INSTANTIATE_TEST_SUITE_P(Segments, Chapter5Bot, ::testing::Values(1710, 1711, 1712));
