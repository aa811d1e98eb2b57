// The end of the story: chapter 20 finished through its window's next button hands the player
// the free house (the MC dances where the chapter left it, the cats roam, both living-room exits
// open, the MC may walk half a second later, the HUD shows the shop and the coins), and a
// restart of the app opens the house at that same place. The bot plays the last five chapters
// in each segment.
#include <gtest/gtest.h>

#include "app/autoplay/autoplay.h"
#include "house/rooms/living_room_controller.h"
#include "story/chapter_fixture.h"
#include "story/level20_controller.h"
#include "support/app_start.h"
#include "ui/hud_panel_controller.h"

using engine::Vector3;
using story_test::ChapterFixture;

namespace {

struct StoryEnd : ChapterFixture {
    Vector3 mcEnd;

    // Chapter 20 from its start to the open end window, by taps and drags.
    void PlayChapter20() {
        Boot(20, 1710);
        auto* l = Level<Level20Controller>();
        ASSERT_NE(l, nullptr);
        mcEnd = l->mcEndPos->position();
        CloseBubble("Stop it kitty, you make the fish scare!");
        CloseBubble("Maybe you hungry, let's get you something to eat");
        TapWhenShown(l->hand.Get(), 6);
        WinBoard();
        PickFree();
        CloseBubble("Come out kitty");
        CloseBubble("You must be very hungry, i'm sorry kitty", 10);
        ASSERT_TRUE(host->StepUntil([&] { return WindowOpenAs(true); }, 3));
    }
    LevelManager* lm() { return LevelManager::Existing(); }
    LivingRoomController* living() { return lm()->livingRoomObj.Get(); }
};

}  // namespace

TEST_F(StoryEnd, Chapter20sNextButtonOpensTheFreeHouse) {
    PlayChapter20();
    TapWhenShown("NextButton", 10);
    // TapWhenShown stepped 0.3 s past the tap.
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 21);
    EXPECT_FALSE(lm()->currentLevel) << "the chapter's content is gone";
    EXPECT_EQ(lm()->mcController->emotionSkin, "Emotions/Smile");
    EXPECT_EQ(MCAnimation(), "Happy Dance");
    EXPECT_FALSE(lm()->canMCMove);
    host->StepSeconds(0.3);
    EXPECT_TRUE(lm()->canMCMove);
    host->StepSeconds(0.4);
    EXPECT_EQ(MCAnimation(), "Idle");

    EXPECT_TRUE(Shown(living()->gameObject()));
    EXPECT_TRUE(Shown(living()->goToGarden.Get()));
    EXPECT_TRUE(Shown(living()->goToBedRoom.Get()));
    EXPECT_LT(Vector3::Distance(MCAt(), mcEnd), 0.01f);
    EXPECT_NE(lm()->timerCatID, -1) << "the cats wander";
    auto* hud = HUDPanelController::Instance();
    EXPECT_TRUE(Shown(hud->coinBox.Get()));
    ASSERT_NE(hud->catShopButton.Get(), nullptr);
    EXPECT_TRUE(Shown(hud->catShopButton->gameObject()));
    Shot("free_house");

    // The floor now takes the MC for a walk.
    auto* floor = host->Find("FloorCollider");
    ASSERT_NE(floor, nullptr);
    Vector3 before = MCAt();
    engine::Camera* cam = engine::Camera::main();
    Vector3 target{before.x + 2, -3.5f, 0};
    Vector3 screen = cam->WorldToScreenPoint(target);
    ASSERT_TRUE(host->Tap(nullptr, {screen.x, screen.y}));
    host->StepSeconds(3);
    EXPECT_GT(Vector3::Distance(MCAt(), before), 1.0f);
}

TEST_F(StoryEnd, ARestartOpensTheHouseWhereChapter20LeftTheMC) {
    PlayChapter20();
    TapWhenShown("NextButton", 10);
    host->StepSeconds(1);
    auto rot = PlayerDataPrefabs::LAST_PLAYER_ROTATE();
    ASSERT_TRUE(rot);
    host.reset();
    host = testing_support::StartApp(data);
    ASSERT_TRUE(host->StepUntil([&] { return lm() && lm()->mcController; }, 20));
    host->StepSeconds(1);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 21);
    EXPECT_FALSE(lm()->currentLevel) << "no story level after the story";
    EXPECT_TRUE(Shown(living()->gameObject()));
    EXPECT_LT(Vector3::Distance(MCAt(), mcEnd), 0.01f);
    EXPECT_LT(Vector3::Distance(lm()->mcController->transform()->localEulerAngles, *rot), 0.01f);
}

// The bot from a record at level 16 to the end of the story, by its taps only, in each segment
// (1711 plays the test room's 16-18).
TEST_F(StoryEnd, TheBotPlaysTheLastFiveChaptersInEverySegment) {
    for (int segment : {1710, 1711, 1712}) {
        SCOPED_TRACE(segment);
        endGames.clear();
        host.reset();
        Boot(16, segment);
        std::vector<std::string> lines;
        app::AutoplayResult r = testing_support::PlayTo(*host, "story:21", lines);
        ASSERT_TRUE(r.reached) << r.reason;
        EXPECT_EQ(lines.size(), 5u);
        EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 21);
        EXPECT_TRUE(PlayerDataPrefabs::LAST_PLAYER_POS());
        EXPECT_TRUE(PlayerDataPrefabs::LAST_PLAYER_ROTATE());
        EXPECT_EQ(PlayerDataPrefabs::LAST_HOUSE_POSITION(), HousePosition::LivingRoom);
        for (const DecorSlot& slot : PlayerDataPrefabs::DecorSlots()) {
            EXPECT_TRUE(PlayerDataPrefabs::IsUnlocked(slot)) << slot.room << " " << slot.slot;
            EXPECT_GE(PlayerDataPrefabs::Used(slot), 1) << slot.room << " " << slot.slot;
        }
    }
}
