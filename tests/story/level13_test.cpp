// Chapter 13 played by taps only: the cat's leap down onto the old floor, the hand, the
// dress-up board, the closing line and then the floor choice.
#include "story/level13_controller.h"

#include "house/cat_controller.h"
#include "house/rooms/living_room_controller.h"
#include "story/chapter_fixture.h"

using story_test::ChapterFixture;

namespace {

// Plays level 13 in segments 1710 and 1711 and checks its order of events. PlayToTheBoard carries
// the shared part, from the cat's start position to the tap that brings up the board, and each
// test then wins its own board. Progress is read from the controller's stepIndex, the saved floor
// flags and endGames, the wins and losses collected so far. In 1710 the floor choice precedes the
// end; in 1711 the end comes first and the choice follows Next.
struct Chapter13 : ChapterFixture {
    engine::Transform* Cat() { return LevelManager::Existing()->mcCatsDic.at(0)->transform(); }
    void PlayToTheBoard() {
        Level13Controller* l = Level<Level13Controller>();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_FLOOR());
        EXPECT_NEAR(Cat()->position().x, l->mcCatStartPos->position().x, 1e-3);
        host->StepSeconds(0.9);
        EXPECT_EQ(BubbleController::Instance()->curentType, BubbleType::None);
        // The line comes as the cat lands and starts its run.
        WaitBubble("Carefull kitty, this floor is so old, i need to fix it.");
        EXPECT_NEAR(Cat()->localEulerAngles.y, 180, 1e-3);
        // The bubble stays open through these 3 seconds, so the cat finishes its run while the
        // hand must stay hidden: closing the line offers it, not the cat's arrival.
        host->StepSeconds(3);
        EXPECT_NEAR(Cat()->position().x, l->mcCatEndPos->position().x, 1e-3);
        EXPECT_FALSE(Shown(l->hand.Get()));
        CloseBubble("Carefull kitty, this floor is so old, i need to fix it.");
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_FLOOR());
        ASSERT_TRUE(Shown(l->hand.Get()));
        Tap(l->hand.Get());
        EXPECT_FALSE(Shown(l->hand.Get()));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_FALSE(Shown("MC")) << "the MC steps aside for the board";
        EXPECT_FALSE(Cat()->gameObject()->activeInHierarchy()) << "so does the cat";
    }
};

}  // namespace

TEST_F(Chapter13, TheCatLandsOnTheOldFloorAndTheLineComesBeforeTheChoice) {
    Boot(13, 1710, [] {
        PlayerDataPrefabs::BUY_LIVINGROOM_CATSIT(1);
        PlayerDataPrefabs::BUY_LIVINGROOM_WALL(1);
    });
    PlayToTheBoard();
    // An ASSERT inside the helper only returns from the helper, so the test has to stop here
    // itself or it would go on without a board.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(Find<Match2Gameplay>(), nullptr) << "the floor is won on the dress-up board";
    WinBoard("chapter13");
    ASSERT_TRUE(host->StepUntil([&] { return Shown("MC"); }, 3)) << "back once the board is won";
    EXPECT_TRUE(Cat()->gameObject()->activeInHierarchy());
    CloseBubble("Way better, right kitty ?");
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_FLOOR_USED(), 1);
    EXPECT_TRUE(endGames.empty()) << "half a second after the choice";
    host->StepSeconds(0.6);
    // Comparing the whole list also catches a second ending or a loss.
    EXPECT_EQ(endGames, std::vector<bool>{true});
    Next();
    EXPECT_EQ(CurrentLevel(), 14);
}

TEST_F(Chapter13, InSegment1711ThePairLinkBoardAndTheWindowComeFirst) {
    Boot(13, 1711);
    PlayToTheBoard();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(Find<PikachuGameplay>(), nullptr);
    WinBoard();
    ASSERT_TRUE(host->StepUntil([&] { return !endGames.empty(); }, 3));
    EXPECT_EQ(endGames, std::vector<bool>{true});
    // The win has ended the round, yet the choice must hold back until Next and the closing line
    // are through.
    EXPECT_FALSE(Shown("ChooseFreeButton"));
    Next();
    CloseBubble("Way better, right kitty ?");
    PickFree();
    host->StepSeconds(0.6);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_FLOOR_USED(), 1);
    EXPECT_EQ(CurrentLevel(), 14);
}
