// Level 14 of the test room (segment 1711) played by taps only: the cat runs off into the
// garden, the hand, the find-cat bubble, the board (lost once and retried), the swing choice
// before the window, and the window's next button ending the level at once. Level 15 there is
// the swimming pool.
#include "story/level14_swap.h"

#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/garden_controller.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"
#include "story/level14_controller.h"
#include "story/level7_controller.h"

using story_test::ChapterFixture;

namespace {

struct TestRoomLevel14 : ChapterFixture {
    std::string shot_;
    engine::GameObject* FindCat() { return BubbleController::Instance()->findCatButton.Get(); }
    void PlayToTheBoard() {
        Level14Swap* l = Level<Level14Swap>();
        ASSERT_NE(l, nullptr) << "segment 1711 plays the garden level at 14";
        EXPECT_EQ(Level<Level14Controller>(), nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::GARDEN_UNLOCK_SWING());
        engine::GameObject* cat = LevelManager::Existing()->mcCatsDic.at(0)->gameObject();
        EXPECT_TRUE(cat->activeInHierarchy()) << "the cat is there at the start";
        ASSERT_TRUE(host->StepUntil([&] { return !cat->activeInHierarchy(); }, 5))
            << "the cat runs off and is gone";
        // A tap on the hand before it is offered does nothing.
        TapSpot(l->hand.Get());
        CloseBubble("Hey, where are you going?");
        ASSERT_TRUE(Shown(l->hand.Get()));
        EXPECT_TRUE(l->isPlayable);
        Tap(l->hand.Get());
        EXPECT_FALSE(Shown(l->hand.Get()));
        EXPECT_FALSE(l->isPlayable);
        // He walks out through the garden door and across the garden in view: no more than a
        // moment in the doorway leaves the screen without him.
        MCController* mc = LevelManager::Existing()->mcController.Get();
        int unseen = 0, frames = 0;
        for (; l->stepIndex != 2 && frames < 60 * 10; ++frames) {
            host->StepFrame();
            float x = engine::Camera::main()->WorldToScreenPoint(mc->transform()->position()).x;
            unseen += x < 0 || x > float(engine::Screen::width());
        }
        ASSERT_EQ(l->stepIndex, 2);
        EXPECT_LE(unseen, 12) << "frames of the walk without the MC, of " << frames;
        EXPECT_TRUE(Shown("Garden"));
        EXPECT_FALSE(Shown("LivingRoom"));
        WaitBubble("Where are you hiding?", 20);
        EXPECT_EQ(BubbleController::Instance()->curentType, BubbleType::FindCatBubble);
        EXPECT_TRUE(PlayerDataPrefabs::GARDEN_UNLOCK_SWING());
        ASSERT_TRUE(host->StepUntil([&] { return Shown(FindCat()); }, 3));
        Shot(shot_);
        // The bubble ignores taps on itself; its button starts the board.
        ASSERT_TRUE(TapBubbleLayer());
        host->StepFrames(2);
        EXPECT_EQ(l->stepIndex, 2);
        Tap(FindCat());
        EXPECT_EQ(BubbleController::Instance()->curentType, BubbleType::None);
        EXPECT_EQ(l->stepIndex, 3);
    }
};

}  // namespace

TEST_F(TestRoomLevel14, TheCatRunsIntoTheGardenAndTheSwingComesBeforeTheWindow) {
    Boot(14, 1711);
    shot_ = "chapter14_testroom";
    PlayToTheBoard();
    ASSERT_FALSE(HasFatalFailure());
    // Hide and seek is a marshmallow board in this segment.
    EXPECT_NE(Find<MarshmallowGameplay>(), nullptr);
    WinBoard();
    CloseBubble("There you are, don't run around like that.");
    EXPECT_FALSE(Shown("ChooseFreeButton"));
    ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 1));
    EXPECT_TRUE(endGames.empty()) << "the choice comes first even in this segment";
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::GARDEN_SWING_USED(), 1);
    ASSERT_TRUE(host->StepUntil([&] { return !endGames.empty(); }, 3));
    EXPECT_EQ(endGames, std::vector<bool>{true});
    Next();
    // No second dance or choice: the level is over.
    EXPECT_EQ(CurrentLevel(), 15);
    host->StepSeconds(0.5);
    EXPECT_FALSE(Shown("ChooseFreeButton"));
    EXPECT_NE(Level<Level7Controller>(), nullptr) << "level 15 there is the swimming pool";
    EXPECT_TRUE(Shown("Garden"));
}

TEST_F(TestRoomLevel14, ALostBoardOpensTheLoseWindowAndARetryPlaysOn) {
    Boot(14, 1711);
    PlayToTheBoard();
    ASSERT_FALSE(HasFatalFailure());
    // The segment's board cannot be lost; the level hands its host the lose callback.
    auto* host14 = Level<Level14Swap>()->stepObjs[2]->GetComponent<InitGameplay>();
    ASSERT_NE(host14, nullptr);
    ASSERT_TRUE(host14->loseCallback);
    host14->loseCallback();
    host->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{false});
    EXPECT_TRUE(WindowOpenAs(false));
    Retry();
    endGames.clear();
    WinBoard();
    CloseBubble("There you are, don't run around like that.");
    PickFree();
    ASSERT_TRUE(host->StepUntil([&] { return !endGames.empty(); }, 3));
    EXPECT_EQ(endGames, std::vector<bool>{true});
}
