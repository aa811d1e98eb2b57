// Chapter 16 played through the headless host: the camera's pan from the bedroom's left edge,
// the dressing table's add button, the dress-up board, the table choice and the end window; in
// segment 1712 the pair-link board.
#include "story/level16_controller.h"

#include "house/camera_move_controller.h"
#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"

using story_test::ChapterFixture;

namespace {

struct Chapter16 : ChapterFixture {
    void Start(int segment) {
        // A replay must start without the table of an earlier run.
        Boot(16, segment, PlayerDataPrefabs::SLOT_BEDROOM_TABLE);
    }
    void PlayToTheBoard() {
        auto* l = Level<Level16Controller>();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::BEDROOM_UNLOCK_TABLE());
        EXPECT_EQ(PlayerDataPrefabs::BEDROOM_TABLE_USED(), 0);
        EXPECT_TRUE(Shown("BedRoom"));
        EXPECT_FALSE(Shown("LivingRoom"));
        // The camera rests at the room's left limit until the MC turns round.
        float lower = 0, upper = 0;
        ASSERT_TRUE(CameraMoveController::Instance()->Limits(lower, upper));
        EXPECT_FLOAT_EQ(CameraAt().x, lower);
        CloseBubble("Let's see, what do i need more ....");
        EXPECT_NEAR(CameraAt().x, MCAt().x + 3, 0.01);
        EXPECT_TRUE(PlayerDataPrefabs::BEDROOM_UNLOCK_TABLE());
        EXPECT_TRUE(l->isPlayable);
        ASSERT_TRUE(host->StepUntil([&] { return Shown("AddBedTableButton"); }, 2));
        host->StepSeconds(0.5);
        Shot("chapter16");
        TapWhenShown("AddBedTableButton");
        EXPECT_FALSE(Shown("AddBedTableButton"));
        EXPECT_FALSE(l->isPlayable);
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_TRUE(Shown("Game"));
    }
};

}  // namespace

TEST_F(Chapter16, PlayedFromTheOfferToTheTableAndTheEndWindow) {
    Start(1710);
    PlayToTheBoard();
    EXPECT_EQ(host->Find("Game")->GetComponent<InitGameplay>()->type, InitGameplay::DRESS_UP);
    WinBoard();
    CloseBubble("Yes, i need a place to make-up.");
    EXPECT_TRUE(endGames.empty()) << "the window waits for the table";
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_TABLE_USED(), 1);
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_EQ(Level<Level16Controller>()->stepIndex, 3);
}

// Segment 1711 plays its test-room level 16 instead; 1712 swaps only the board.
TEST_F(Chapter16, InSegment1712ThePairLinkBoardWinsTheTable) {
    Start(1712);
    PlayToTheBoard();
    EXPECT_EQ(host->Find("Game")->GetComponent<InitGameplay>()->type, InitGameplay::PAIR_LINK);
    WinBoard();
    CloseBubble("Yes, i need a place to make-up.");
    EXPECT_TRUE(endGames.empty());
    PickFree();
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_TABLE_USED(), 1);
}
