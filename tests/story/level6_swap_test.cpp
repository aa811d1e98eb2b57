// The test room's chapter 6 played through the headless host: the cat runs up the stairs, the
// camera stops following at the stairs, the bedroom, the bed's add button, the dot-connect
// puzzle (lost once and retried), the cat back on the bed, the choice before the window and a
// next button that only moves on.
#include "story/level6_swap_controller.h"

#include "story/chapter_fixture.h"

namespace {

struct TestRoomChapter6 : story_test::ChapterFixture {
    Level6SwapController* level() { return Level<Level6SwapController>(); }

    void PlayToThePuzzle() {
        Boot(6, 1711, PlayerDataPrefabs::SLOT_BEDROOM_BED);
        Level6SwapController* l = level();
        ASSERT_NE(l, nullptr) << "segment 1711 loads the test room's chapter 6";
        EXPECT_FALSE(PlayerDataPrefabs::BEDROOM_UNLOCK_BED());
        EXPECT_EQ(PlayerDataPrefabs::BEDROOM_BED_USED(), 0);
        EXPECT_TRUE(Shown("LivingRoom"));
        EXPECT_TRUE(StoryCatShown());
        CloseBubble("Where are you going kitty ?");

        // The camera rides two units right of the MC until the MC reaches the stairs' x - 2.
        float stopAt = l->camLivingEndPos->position().x - 2;
        ASSERT_TRUE(host->StepUntil([&] { return l->camFollow; }, 1));
        while (l->camFollow && l->stepIndex == 1) {
            EXPECT_NEAR(CameraX(), MCX() + 2, 0.1);
            host->StepFrame();
        }
        // It stops on the first frame the MC is there, not when the walk ends.
        EXPECT_GE(MCX(), stopAt - 0.1);
        EXPECT_LT(MCX(), stopAt + 0.2);
        EXPECT_NEAR(CameraX(), stopAt + 2, 0.2);
        float stoppedAt = CameraX();
        host->StepSeconds(0.5);
        EXPECT_EQ(CameraX(), stoppedAt) << "the MC walks on, the camera stays";
        EXPECT_GT(MCX(), stopAt + 1);

        ASSERT_TRUE(host->StepUntil([&] { return l->stepIndex == 2; }, 6));
        EXPECT_TRUE(Shown("BedRoom"));
        EXPECT_FALSE(Shown("LivingRoom"));
        WaitBubbleTyped("Where are you now ?");
        // The camera looks left of the MC, as far as keeps him on screen.
        EXPECT_LT(CameraX(), l->bedRoomMCPos->position().x - 2);
        ExpectMCOnScreen();
        EXPECT_FALSE(Shown("AddBedButton"));
        ASSERT_TRUE(TapBubbleLayer());
        host->StepSeconds(0.2);
        EXPECT_TRUE(PlayerDataPrefabs::BEDROOM_UNLOCK_BED());
        TapWhenShown("AddBedButton");
        EXPECT_FALSE(Shown("AddBedButton"));
        EXPECT_EQ(l->stepIndex, 3);
        EXPECT_TRUE(Shown("Game"));
    }

    bool StoryCatShown() {
        auto it = LevelManager::Existing()->mcCatsDic.find(0);
        return it != LevelManager::Existing()->mcCatsDic.end() && it->second &&
               it->second->gameObject()->activeInHierarchy();
    }

    // The bed's ending: the cat comes in, the choice, then the window; its next button moves
    // on with no second choice.
    void FinishWithTheBed() {
        CloseBubble("There you are kitty");
        EXPECT_EQ(level()->stepIndex, 4);
        EXPECT_TRUE(StoryCatShown());
        EXPECT_TRUE(endGames.empty()) << "in the test room the choice comes first";
        PickFree();
        EXPECT_EQ(PlayerDataPrefabs::BEDROOM_BED_USED(), 1);
        host->StepSeconds(1.5);
        EXPECT_EQ(endGames, std::vector<bool>{true});
        EXPECT_TRUE(WindowOpenAs(true));
        int before = CurrentLevel();
        Next();
        ASSERT_TRUE(host->StepUntil([&] { return CurrentLevel() == before + 1; }, 10));
        EXPECT_FALSE(Shown("ChooseFreeButton"));
        EXPECT_EQ(PlayerDataPrefabs::BEDROOM_BED_USED(), 1);
    }
};

}  // namespace

TEST_F(TestRoomChapter6, PlayedFromTheStairsToTheBedTheWindowAndTheNextLevel) {
    PlayToThePuzzle();
    if (HasFatalFailure()) return;
    Shot("chapter6_testroom");
    PlayDotConnect();
    FinishWithTheBed();
}

TEST_F(TestRoomChapter6, AWrongLinkOpensTheLoseWindowAndARetryPlaysOnToTheBed) {
    PlayToThePuzzle();
    if (HasFatalFailure()) return;
    LoseDotConnect();
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{false});
    EXPECT_TRUE(WindowOpenAs(false));
    EXPECT_FALSE(Shown("ChooseFreeButton"));
    Retry();
    endGames.clear();
    host->StepFrames(3);
    ConnectGameplay* again = Board<ConnectGameplay>("Game");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->finished());
    PlayDotConnect();
    FinishWithTheBed();
}
