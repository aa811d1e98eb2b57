// Chapter 7 played through the headless host: the MC thinks in the garden, the pool's add
// button, the dot-connect puzzle (a wrong link loses; the retry is won), the pool choice.
#include "story/level7_controller.h"

#include "story/chapter_fixture.h"
#include "story/level15_controller.h"

namespace {

// PlayToThePuzzle ends on step 2 with the board shown and the MC hidden. The test then plays the
// puzzle itself, and FinishWithThePool takes over at the bubble that follows a win.
struct Chapter7 : story_test::ChapterFixture {
    Level7Controller* level() { return Level<Level7Controller>(); }

    void PlayToThePuzzle(int segment) {
        Boot(7, segment, PlayerDataPrefabs::SLOT_GARDEN_SWIMMINGPOOL);
        Level7Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::GARDEN_UNLOCK_SWIMMINGPOOL());
        EXPECT_EQ(PlayerDataPrefabs::GARDEN_SWIMMINGPOOL_USED(), 0);
        EXPECT_TRUE(Shown("Garden"));
        EXPECT_NEAR(CameraX(), MCX() - 2, 0.01);
        CloseBubble("Hmm, there are so many thing to fix here.");
        EXPECT_TRUE(PlayerDataPrefabs::GARDEN_UNLOCK_SWIMMINGPOOL());
        EXPECT_TRUE(Shown("AddSwimmingPoolButton"));
        // The button waits half a second before it answers.
        EXPECT_FALSE(l->isPlayable);
        // This early tap must land on the button and still change nothing: the step stays at 1
        // until the half second has passed and a second tap moves it to 2.
        ASSERT_TRUE(host->TapObject("AddSwimmingPoolButton"));
        EXPECT_EQ(l->stepIndex, 1);
        host->StepSeconds(0.5);
        EXPECT_TRUE(l->isPlayable);
        TapWhenShown("AddSwimmingPoolButton");
        EXPECT_FALSE(Shown("AddSwimmingPoolButton"));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_TRUE(Shown("Game"));
        EXPECT_FALSE(MCShown());
    }

    void FinishWithThePool() {
        CloseBubble("Oh, what's a lovely pool");
        EXPECT_TRUE(MCShown());
        // The pool choice comes before the result in this chapter, so nothing may be reported yet.
        EXPECT_TRUE(endGames.empty());
        PickFree();
        EXPECT_EQ(PlayerDataPrefabs::GARDEN_SWIMMINGPOOL_USED(), 1);
        host->StepSeconds(1.5);
        EXPECT_EQ(endGames, std::vector<bool>{true});
        EXPECT_TRUE(WindowOpenAs(true));
    }
};

}  // namespace

TEST_F(Chapter7, PlayedFromTheThinkingMCToThePoolAndTheEndWindow) {
    PlayToThePuzzle(1710);
    if (HasFatalFailure()) return;
    Shot("chapter7");
    PlayDotConnect();
    FinishWithThePool();
}

TEST_F(Chapter7, AWrongLinkOpensTheLoseWindowAndARetryPlaysOnToThePool) {
    // The other test plays the puzzle in segment 1710; this one uses 1712, so the two together
    // show that both segments give a dot-connect board.
    PlayToThePuzzle(1712);
    if (HasFatalFailure()) return;
    LoseDotConnect();
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{false});
    EXPECT_TRUE(WindowOpenAs(false));
    // Kept only to compare its address with the board found after the retry; the old board is not
    // used again.
    ConnectGameplay* lost = Board<ConnectGameplay>("Game");
    Retry();
    // The loss has to go, because FinishWithThePool checks for an empty list and later for a
    // single win.
    endGames.clear();
    host->StepFrames(3);
    ConnectGameplay* again = Board<ConnectGameplay>("Game");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, lost);
    // A rebuilt board must start unsolved, or PlayDotConnect would have nothing left to win.
    EXPECT_FALSE(again->finished());
    PlayDotConnect();
    FinishWithThePool();
}

namespace {

// In the test room level 7 is the bedroom curtain, told by the curtain chapter: the window
// comes first, its next button plays the ending and the choice, then the next level.
struct TestRoomChapter7 : story_test::ChapterFixture {};

}  // namespace

TEST_F(TestRoomChapter7, TheCurtainIsWonOnTheMarshmallowBoardAndChosenAfterTheWindow) {
    Boot(7, 1711, PlayerDataPrefabs::SLOT_BEDROOM_CURTAIN);
    auto* l = Level<Level15Controller>();
    ASSERT_NE(l, nullptr) << "segment 1711 loads the test room's level 7";
    // Both lookups are needed: the level loaded is the curtain chapter, and the garden chapter
    // with the same number is not there beside it.
    EXPECT_EQ(Level<Level7Controller>(), nullptr);
    EXPECT_FALSE(PlayerDataPrefabs::BEDROOM_UNLOCK_CURTAIN());
    EXPECT_TRUE(Shown("BedRoom"));
    CloseBubble("You are so naughty, kitty. Let's me open the window for some fresh air, ok ?");
    TapWhenShown("BedCurtainButton", 10);
    EXPECT_TRUE(PlayerDataPrefabs::BEDROOM_UNLOCK_CURTAIN());
    EXPECT_EQ(Board<MarshmallowGameplay>("Game")->transform()->position().x, CameraX())
        << "the board sits where the camera rests";
    PlayMarshmallow();
    // Without a won board the window would never open, and the checks below would only add
    // misleading failures.
    if (HasFatalFailure()) return;
    host->StepSeconds(2);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_FALSE(Shown("ChooseFreeButton")) << "the window comes before the choice";
    // Read once the window is open, so the rise by one awaited at the end comes after the next
    // button and not from the win itself.
    int before = CurrentLevel();
    Next();
    CloseBubble("This is nice right kitty!");
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_CURTAIN_USED(), 1);
    EXPECT_TRUE(host->StepUntil([&] { return CurrentLevel() == before + 1; }, 10));
}
