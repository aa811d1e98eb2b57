// Chapter 8 played through the headless host: the walk with the camera on the MC, the lamp's
// add button, the dress-up board (a pair-link board in segment 1712), the lamp choice and the
// end-of-level window.
#include "story/level8_controller.h"

#include "story/chapter_fixture.h"
#include "story/level16_controller.h"

namespace {

struct Chapter8 : story_test::ChapterFixture {
    Level8Controller* level() { return Level<Level8Controller>(); }

    void PlayToTheBoard(int segment) {
        Boot(8, segment, PlayerDataPrefabs::SLOT_GARDEN_LAMP);
        Level8Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::GARDEN_UNLOCK_LAMP());
        EXPECT_EQ(PlayerDataPrefabs::GARDEN_LAMP_USED(), 0);
        EXPECT_TRUE(Shown("Garden"));
        EXPECT_TRUE(l->camFollow);
        CloseBubble("May be we need some light here");
        EXPECT_TRUE(PlayerDataPrefabs::GARDEN_UNLOCK_LAMP());
        // Two units left of the MC every frame.
        EXPECT_NEAR(CameraX(), MCX() - 2, 0.01);
        TapWhenShown("AddLampButton");
        EXPECT_FALSE(Shown("AddLampButton"));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_FALSE(MCShown());
    }

    void FinishWithTheLamp() {
        CloseBubble("Okie, that should work.");
        EXPECT_TRUE(level()->camFollow) << "the camera stays with the MC to the end";
        EXPECT_TRUE(endGames.empty());
        PickFree();
        EXPECT_EQ(PlayerDataPrefabs::GARDEN_LAMP_USED(), 1);
        host->StepSeconds(1.5);
        EXPECT_EQ(endGames, std::vector<bool>{true});
        EXPECT_TRUE(WindowOpenAs(true));
    }
};

}  // namespace

TEST_F(Chapter8, PlayedFromTheDarkGardenToTheLampAndTheEndWindow) {
    PlayToTheBoard(1710);
    if (HasFatalFailure()) return;
    PlayDressUp(nullptr, [this] { Shot("chapter8"); });
    FinishWithTheLamp();
}

TEST_F(Chapter8, InSegment1712ThePairLinkBoardBringsTheLamp) {
    PlayToTheBoard(1712);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Board<Match2Gameplay>("Game"), nullptr);
    PlayPairLink();
    FinishWithTheLamp();
}

namespace {

// In the test room level 8 is the bedroom's dressing table, told by the dressing-table
// chapter; the dress-up board is a pair-link board there and the window comes first.
struct TestRoomChapter8 : story_test::ChapterFixture {};

}  // namespace

TEST_F(TestRoomChapter8, TheDressingTableIsWonOnThePairLinkBoardAndChosenAfterTheWindow) {
    Boot(8, 1711, PlayerDataPrefabs::SLOT_BEDROOM_TABLE);
    auto* l = Level<Level16Controller>();
    ASSERT_NE(l, nullptr) << "segment 1711 loads the test room's level 8";
    EXPECT_EQ(Level<Level8Controller>(), nullptr);
    EXPECT_FALSE(PlayerDataPrefabs::BEDROOM_UNLOCK_TABLE());
    EXPECT_TRUE(Shown("BedRoom"));
    CloseBubble("Let's see, what do i need more ....");
    TapWhenShown("AddBedTableButton");
    EXPECT_TRUE(PlayerDataPrefabs::BEDROOM_UNLOCK_TABLE());
    EXPECT_NEAR(Board<PikachuGameplay>("Game")->transform()->position().x, CameraX(), 0.01)
        << "the board sits where the camera rests";
    PlayPairLink();
    if (HasFatalFailure()) return;
    host->StepSeconds(3);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_FALSE(Shown("ChooseFreeButton")) << "the window comes before the choice";
    int before = CurrentLevel();
    Next();
    CloseBubble("Yes, i need a place to make-up.");
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_TABLE_USED(), 1);
    EXPECT_TRUE(host->StepUntil([&] { return CurrentLevel() == before + 1; }, 10));
}
