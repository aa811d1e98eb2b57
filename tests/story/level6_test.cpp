// Chapter 6 played through the headless host: the cat runs out, the hand at the door, the walk
// into the garden, the find-cat button, hide and seek (lost once and retried), the swing.
#include "story/level6_controller.h"

#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"

namespace {

// Drives chapter 6 from boot to the end window with taps and stepped time, checking the
// controller, the camera and the saved décor values on the way. PlayToTheFindCat boots the chapter
// and stops once the board is up; a test then plays that board or inspects its kind, and
// FinishWithTheSwing takes over after a win. The helpers share the fixture's host and its endGames
// list of results, so they work only in that order.
struct Chapter6 : story_test::ChapterFixture {
    Level6Controller* level() { return Level<Level6Controller>(); }

    // From the start to the find-cat button, checking the opening on the way.
    void PlayToTheFindCat(int segment) {
        Boot(6, segment, PlayerDataPrefabs::SLOT_GARDEN_SWING);
        Level6Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::GARDEN_UNLOCK_SWING()) << "a replay starts without it";
        EXPECT_EQ(PlayerDataPrefabs::GARDEN_SWING_USED(), 0);
        EXPECT_TRUE(Shown("LivingRoom"));
        EXPECT_EQ(l->stepIndex, 1);
        // Walking left with the camera two units ahead of it on the right.
        host->StepSeconds(0.4);
        EXPECT_TRUE(l->camFollow);
        // The follow target stops at 3.6: with the MC at 1 the camera aims for 3, with the MC at 3
        // it stays at 3.6 instead of going to 5.
        EXPECT_NEAR(CameraX(), std::min(MCX() + 2, 3.6f), 0.1) << "one frame behind at most";

        WaitBubbleTyped("Hey, where are you going?");
        EXPECT_FALSE(l->camFollow);
        EXPECT_NEAR(CameraX(), -3.6f, 0.05) << "the camera pans to the living room's left edge";
        EXPECT_FALSE(Shown("TapHand"));
        ASSERT_TRUE(TapBubbleLayer());
        host->StepSeconds(0.2);
        EXPECT_TRUE(l->isPlayable);
        TapWhenShown("TapHand");
        EXPECT_FALSE(Shown("TapHand"));
        EXPECT_FALSE(l->isPlayable);
        ASSERT_TRUE(host->StepUntil([&] { return l->stepIndex == 2; }, 6));
        EXPECT_TRUE(Shown("Garden"));
        EXPECT_FALSE(Shown("LivingRoom"));
        host->StepSeconds(0.5);
        // In the garden the camera trails on the other side, within -18 to -10.8: an MC at -14
        // gives -16, one at -10 gives -12, one at -8 is held at -10.8.
        EXPECT_NEAR(CameraX(), std::clamp(MCX() - 2, -18.0f, -10.8f), 0.1);

        WaitBubbleTyped("Where are you hiding?");
        EXPECT_TRUE(PlayerDataPrefabs::GARDEN_UNLOCK_SWING());
        EXPECT_TRUE(l->isPlayable);
        // The find-cat bubble has no close of its own: a tap on it leaves the chapter waiting.
        ASSERT_TRUE(TapBubbleLayer());
        host->StepSeconds(0.3);
        EXPECT_EQ(l->stepIndex, 2);
        TapWhenShown("FindCatButton");
        EXPECT_EQ(l->stepIndex, 3);
        EXPECT_TRUE(Shown("Game"));
        EXPECT_FALSE(MCShown()) << "the MC steps aside for the board";
    }

    void FinishWithTheSwing() {
        CloseBubble("There you are, don't run around like that.");
        EXPECT_TRUE(MCShown());
        EXPECT_EQ(level()->stepIndex, 4);
        // Needs an empty list on entry, so a test that lost the board first has to clear endGames
        // before calling this helper.
        EXPECT_TRUE(endGames.empty()) << "the window waits for the swing";
        PickFree();
        EXPECT_EQ(PlayerDataPrefabs::GARDEN_SWING_USED(), 1);
        host->StepSeconds(1.5);
        EXPECT_EQ(endGames, std::vector<bool>{true});
        EXPECT_TRUE(WindowOpenAs(true));
    }
};

}  // namespace

TEST_F(Chapter6, PlayedFromTheRunawayCatToTheSwingAndTheEndWindow) {
    PlayToTheFindCat(1710);
    // A failed ASSERT returns only from the helper it stands in, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;
    Shot("chapter6");
    PlayHideAndSeek(true);
    FinishWithTheSwing();
    if (HasFatalFailure()) return;
    // Read before Next(), because the check compares against the level the window was opened on.
    int before = CurrentLevel();
    Next();
    EXPECT_TRUE(host->StepUntil([&] { return CurrentLevel() == before + 1; }, 10));
}

TEST_F(Chapter6, ACaughtCatOpensTheLoseWindowAndARetryPlaysOnToTheSwing) {
    PlayToTheFindCat(1710);
    if (HasFatalFailure()) return;
    PlayHideAndSeek(false);
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{false});
    EXPECT_TRUE(WindowOpenAs(false));
    EXPECT_FALSE(Shown("ChooseFreeButton"));
    // Kept only to compare addresses after the retry; it is not dereferenced once the board has
    // been replaced.
    HnSGameplay* lost = Board<HnSGameplay>("Game");
    Retry();
    endGames.clear();
    host->StepFrames(3);
    HnSGameplay* again = Board<HnSGameplay>("Game");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, lost) << "the retry builds a new course";
    // Step 3 is where the find-cat button led, so the retry rejoins at the board and the opening
    // is not replayed.
    EXPECT_EQ(level()->stepIndex, 3);
    PlayHideAndSeek(true);
    FinishWithTheSwing();
}

TEST_F(Chapter6, InSegment1712TheHideAndSeekHostBuildsAMarshmallowBoard) {
    PlayToTheFindCat(1712);
    if (HasFatalFailure()) return;
    auto* gameHost = host->Find("Game")->GetComponent<InitGameplay>();
    EXPECT_EQ(gameHost->type, InitGameplay::MARSHMALLOW);
    EXPECT_NE(Board<MarshmallowGameplay>("Game"), nullptr);
    EXPECT_EQ(Board<HnSGameplay>("Game"), nullptr);
}
