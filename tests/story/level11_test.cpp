// Chapter 11 played by taps only: the walk from the TV with the camera on the MC, the cat seat's
// add button, the marshmallow board, the closing lines and the seat choice; the TV is on.
#include "story/level11_controller.h"

#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/sprite.h"
#include "story/chapter_fixture.h"

using story_test::ChapterFixture;

namespace {

// Both tests share the way to the board, since segments 1710 and 1711 part only after the win.
struct Chapter11 : ChapterFixture {
    float McX() { return LevelManager::Existing()->mcController->transform()->position().x; }
    LivingRoomController* Room() { return LevelManager::Existing()->livingRoomObj.Get(); }
    bool SeatShown() {
        // An active option without a SpriteRenderer does not count as a seat, and empty entries in
        // the list are skipped.
        for (auto& op : Room()->catSitOps)
            if (op && op->activeInHierarchy() && op->GetComponent<engine::SpriteRenderer>())
                return true;
        return false;
    }
    void PlayToTheBoard() {
        Level11Controller* l = Level<Level11Controller>();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT()) << "cleared at the start";
        host->StepSeconds(1);
        EXPECT_NEAR(CameraX(), McX() + 1, 1e-3) << "the camera keeps to the MC while it walks";
        // Waiting separately from closing leaves the bubble open, so its type can be read before
        // the tap takes it away.
        WaitBubble("Wow, this show is fun. But let's take a break.");
        EXPECT_EQ(BubbleController::Instance()->curentType, BubbleType::MCBubble);
        CloseBubble("Wow, this show is fun. But let's take a break.");
        WaitBubble("Meow ~~");
        EXPECT_EQ(BubbleController::Instance()->curentType, BubbleType::CatBubble);
        CloseBubble("Meow ~~");
        // The button stays hidden through the first two lines; closing the third one unlocks the
        // seat, makes the step playable and shows it.
        EXPECT_FALSE(Shown("AddCatSitButton"));
        CloseBubble("Oh! you seem boring kitten. Let's me give you a gift.");
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT());
        EXPECT_TRUE(l->isPlayable);
        ASSERT_TRUE(Shown("AddCatSitButton"));
        ASSERT_TRUE(host->TapObject("AddCatSitButton"));
        host->StepSeconds(0.3);
        EXPECT_FALSE(Shown("AddCatSitButton"));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_NE(Find<MarshmallowGameplay>(), nullptr)
            << "the seat is won on the marshmallow board";
        EXPECT_NEAR(CameraX(), McX() + 1, 1e-3) << "the camera stays on the MC during the board";
    }
};

}  // namespace

TEST_F(Chapter11, FromTheTvToTheCatSeatAndTheEndWindow) {
    // The flag is saved as 1 so that PlayToTheBoard can see the chapter clear it; from an unset
    // flag that check would prove nothing.
    Boot(11, 1710, [] { PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(1); });
    // From this chapter on the TV in use shows its switched-on picture.
    LivingRoomController* room = Room();
    int tv = PlayerDataPrefabs::LIVINGROOM_TV_USED();
    // The two lists are offset by one: TV 1 is tvOps[1] but its switched-on picture is tvOns[0]. A
    // value of 0 would make the second index negative.
    ASSERT_GE(tv, 1);
    auto* screen = room->tvOps[size_t(tv)]->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->sprite.path, room->tvOns[size_t(tv - 1)].path);

    PlayToTheBoard();
    // A failed ASSERT in PlayToTheBoard does not stop this test, and WinBoard would then look for
    // a board that never opened.
    ASSERT_FALSE(HasFatalFailure());
    WinBoard();
    WaitBubble("Meow Meow~~");
    EXPECT_EQ(BubbleController::Instance()->curentType, BubbleType::CatBubble);
    CloseBubble("Meow Meow~~");
    CloseBubble("Let's pick some thing nice for you.");
    EXPECT_TRUE(endGames.empty()) << "the window waits for the seat";
    ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 2));
    EXPECT_FALSE(SeatShown()) << "the seat's place is empty while the choice is open";
    host->StepSeconds(0.5);
    Shot("chapter11");
    EXPECT_NEAR(CameraX(), McX() + 1, 1e-3);
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CATSIT_USED(), 1);
    EXPECT_TRUE(SeatShown());
    // The window follows the seat choice with a delay, so time has to pass before endGames is
    // read.
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    Next();
    EXPECT_EQ(CurrentLevel(), 12);
}

// Here the win leads straight to the end window. The cat's lines and the seat choice wait behind
// its next button, and the choice then leads to chapter 12.
TEST_F(Chapter11, InSegment1711TheWindowComesBeforeTheSeat) {
    Boot(11, 1711);
    PlayToTheBoard();
    ASSERT_FALSE(HasFatalFailure());
    WinBoard();
    host->StepSeconds(1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_FALSE(Shown("ChooseFreeButton"));
    // No bubble may be open yet: the closing lines start after Next.
    EXPECT_EQ(BubbleController::Instance()->curentType, BubbleType::None);
    Next();
    CloseBubble("Meow Meow~~");
    CloseBubble("Let's pick some thing nice for you.");
    PickFree();
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CATSIT_USED(), 1);
    host->StepSeconds(0.5);
    EXPECT_EQ(CurrentLevel(), 12);
}
