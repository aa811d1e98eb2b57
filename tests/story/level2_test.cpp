// Chapter 2 played through the headless host by taps and drags only: the bubbles, the table's
// add button, the dress-up board solved by drags, the table choice and the end-of-level window.
#include "story/level2_controller.h"

#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"

namespace {

// Carries the chapter from the first bubble to the open board, the stretch both tests share after
// Boot. From there they part by segment: 1710 asks for the table before the end window, 1711 only
// after its next button.
struct Chapter2 : story_test::ChapterFixture {
    Level2Controller* level() { return Level<Level2Controller>(); }
    void PlayToTheBoard() {
        Level2Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_TABLE());
        EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TABLE_USED(), 0);
        EXPECT_TRUE(Shown("LivingRoom"));
        CloseBubble("I love our new sofa. It looks good in the room!");
        // The second bubble is still to be closed here, so the button must not show yet. Closing
        // that bubble unlocks the table, and the button then gets up to two seconds to appear.
        EXPECT_FALSE(Shown("AddTableButton"));
        CloseBubble("Something is missing here. Oh, right, we need a table here!");
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_TABLE());
        ASSERT_TRUE(host->StepUntil([&] { return Shown("AddTableButton"); }, 2));
        EXPECT_TRUE(l->isPlayable);
        ASSERT_TRUE(host->TapObject("AddTableButton"));
        host->StepSeconds(0.3);
        EXPECT_FALSE(Shown("AddTableButton"));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_TRUE(Shown("Game"));
        EXPECT_FALSE(Shown("MC")) << "the MC steps aside for the board";
    }
};

}  // namespace

TEST_F(Chapter2, PlayedFromTheSofaToTheTableAndTheEndWindow) {
    Boot(2, 1710, PlayerDataPrefabs::SLOT_LIVINGROOM_TABLE);
    PlayToTheBoard();
    PlayDressUp(nullptr, [this] { Shot("chapter2"); });
    CloseBubble("Yeah! We did it!");
    EXPECT_TRUE(Shown("MC"));
    EXPECT_TRUE(endGames.empty()) << "the window waits for the table";
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TABLE_USED(), 1);
    host->StepSeconds(1.5);
    // The whole list is compared, so exactly one ending may have been reported and it must be a
    // win; a second report would fail here too.
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
}

TEST_F(Chapter2, InSegment1711ThePairLinkBoardAndTheWindowComeFirst) {
    Boot(2, 1711, PlayerDataPrefabs::SLOT_LIVINGROOM_TABLE);
    PlayToTheBoard();
    auto* gameHost = host->Find("Game")->GetComponent<InitGameplay>();
    EXPECT_EQ(gameHost->type, InitGameplay::PAIR_LINK);
    auto* board = Board<PikachuGameplay>();
    ASSERT_NE(board, nullptr);
    PlayPairLink(board);
    host->StepSeconds(3);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_FALSE(Shown("ChooseFreeButton"));

    // Read while the window is still open and compared only after the table is picked, so the
    // single step up covers the next button, the closing bubble and the choice together. A level
    // counted twice on that path would fail.
    int before = GameManager::Instance()->dataCreatePlayer.currentLevel;
    ASSERT_TRUE(host->StepUntil([&] { return Shown("NextButton"); }, 10));
    ASSERT_TRUE(host->TapObject("NextButton"));
    CloseBubble("Yeah! We did it!");
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TABLE_USED(), 1);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, before + 1);
}
