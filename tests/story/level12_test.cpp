// Chapter 12 played by taps only: the cat's leaps along the wall, the hand, the pair-link board,
// and the wallpaper choice coming before the closing line.
#include "story/level12_controller.h"

#include "house/cat_controller.h"
#include "house/rooms/living_room_controller.h"
#include "story/chapter_fixture.h"
#include "support/framing_watch.h"

using story_test::ChapterFixture;

namespace {

// Both segments play the same way up to the board, so that stretch is shared here. They differ
// only in what follows it: the choice before the window, or after it.
struct Chapter12 : ChapterFixture {
    engine::Transform* Cat() { return LevelManager::Existing()->mcCatsDic.at(0)->transform(); }
    // The ASSERTs here return from this method only, not from the test that called it. Each caller
    // therefore checks HasFatalFailure() before it goes on to win the board.
    void PlayToTheBoard() {
        Level12Controller* l = Level<Level12Controller>();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_WALL());
        // Taken before the cat moves, so the comparison after the leaps shows that the camera
        // stayed where it was, 2 units right of the MC's start.
        float camera = CameraX();
        EXPECT_NEAR(camera, l->mcPos->position().x + 2, 1e-3);
        WaitBubble("Now i see the wallpaper is too old.");
        // The cat ends on its second perch, facing left, and the camera never moved.
        Vector3 at = Cat()->position();
        EXPECT_NEAR(at.x, l->catJumpPos2->position().x, 1e-3);
        EXPECT_NEAR(at.y, l->catJumpPos2->position().y, 1e-3);
        EXPECT_NEAR(Cat()->localEulerAngles.y, 180, 1e-3);
        EXPECT_NEAR(CameraX(), camera, 1e-3);
        // While the line is still up the hand is hidden and the level takes no play. Closing the
        // bubble is what unlocks the wall, shows the hand and sets isPlayable, so the same checks
        // are turned round below.
        EXPECT_FALSE(Shown(l->hand.Get()));
        EXPECT_FALSE(l->isPlayable);
        CloseBubble("Now i see the wallpaper is too old.");
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_WALL());
        ASSERT_TRUE(Shown(l->hand.Get()));
        EXPECT_TRUE(l->isPlayable);
        Tap(l->hand.Get());
        EXPECT_FALSE(Shown(l->hand.Get()));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_NE(Find<PikachuGameplay>(), nullptr);
    }
    using Vector3 = engine::Vector3;
};

}  // namespace

TEST_F(Chapter12, TheCatLeapsAlongTheWallAndTheChoiceComesBeforeTheLine) {
    // The cat seat is marked as bought because a save past chapter 11 that lacks it is sent back
    // to chapter 11.
    Boot(12, 1710, [] { PlayerDataPrefabs::BUY_LIVINGROOM_CATSIT(1); });
    Level12Controller* l = Level<Level12Controller>();
    ASSERT_NE(l, nullptr);
    // A tap on the hand before it is offered does nothing.
    host->StepSeconds(0.5);
    // The hand is still hidden, so its place is tapped. Staying at step 1 proves that the early
    // tap did not start the board.
    TapSpot(l->hand.Get());
    EXPECT_EQ(l->stepIndex, 1);
    PlayToTheBoard();
    ASSERT_FALSE(HasFatalFailure());
    WinBoard("chapter12");
    ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 3));
    EXPECT_EQ(BubbleController::Instance()->curentType, BubbleType::None)
        << "no line before the choice";
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_WALL_USED(), 1);
    CloseBubble("That better!");
    EXPECT_TRUE(endGames.empty()) << "half a second after the line";
    host->StepSeconds(0.6);
    // Comparing the whole list also catches a window that opens twice. The 0.6 s wait leaves 0.1 s
    // beyond the half second.
    EXPECT_EQ(endGames, std::vector<bool>{true});
    Next();
    EXPECT_EQ(CurrentLevel(), 13);
}

TEST_F(Chapter12, InSegment1711TheWindowComesFirstThenTheChoiceAndTheLine) {
    Boot(12, 1711, [] { PlayerDataPrefabs::BUY_LIVINGROOM_CATSIT(1); });
    PlayToTheBoard();
    ASSERT_FALSE(HasFatalFailure());
    WinBoard();
    // The win is reported with no choice on screen. The next button then brings the choice, and
    // level 13 is expected only after the closing line.
    ASSERT_TRUE(host->StepUntil([&] { return !endGames.empty(); }, 3));
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_FALSE(Shown("ChooseFreeButton"));
    Next();
    PickFree();
    CloseBubble("That better!");
    host->StepSeconds(0.6);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_WALL_USED(), 1);
    EXPECT_EQ(CurrentLevel(), 13);
}

// The framing watcher on what a step waits for: the hand offered under a window a finger cannot
// get past is a breach naming the hand and what covers it.
TEST_F(Chapter12, TheHandUnderAWindowIsAFramingBreach) {
    Boot(12, 1710, [] { PlayerDataPrefabs::BUY_LIVINGROOM_CATSIT(1); });
    Level12Controller* l = Level<Level12Controller>();
    ASSERT_NE(l, nullptr);
    CloseBubble("Now i see the wallpaper is too old.");
    ASSERT_TRUE(Shown(l->hand.Get()));
    // With no breach before the window exists, the single one counted below must come from the
    // cover.
    ASSERT_FALSE(host->watcher().breach());
    testing_support::CollectFramingBreaches breaches;
    auto* window = engine::GameObject::Create("Window");
    window->AddComponent<engine::Canvas>()->sortingOrder = 50;
    auto* dim = engine::GameObject::Create("Dim", window->transform());
    dim->AddComponent<engine::RectTransform>()->Stretch();
    dim->AddComponent<engine::Image>();
    // One frame more than the grace, so a cover that stays on is past the point where the watcher
    // still tolerates it.
    host->StepFrames(app::FramingWatcher::kGraceFrames + 1);
    ASSERT_EQ(breaches.seen.size(), 1u);
    // The hand has not been tapped, so the report still names step 1.
    EXPECT_NE(breaches.seen[0].find("Level12, step 1"), std::string::npos) << breaches.seen[0];
    EXPECT_NE(breaches.seen[0].find("what the step waits for cannot be pressed: "
                                    "'House/Levels/Level12/Hand'"),
              std::string::npos)
        << breaches.seen[0];
    EXPECT_NE(breaches.seen[0].find("covered by 'Window/Dim'"), std::string::npos) << breaches.seen[0];
}
