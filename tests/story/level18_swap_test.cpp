// Level 18 of the test room (segment 1711) played through the headless host: from the garden
// into the living room, the plant on the marshmallow board, the choice before the window, and
// the window's next button ending the level without a second choice. Levels 16 and 17 of the
// test room are the garden lamp and pot chapters.
#include "story/level18_swap_controller.h"

#include "house/camera_move_controller.h"
#include "house/rooms/living_room_controller.h"
#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"
#include "story/level8_controller.h"
#include "story/level9_controller.h"

using engine::Vector3;
using story_test::ChapterFixture;

namespace {

struct TestRoom18 : ChapterFixture {
    Level18SwapController* l = nullptr;

    engine::GameObject* AddButton() {
        return LevelManager::Existing()->livingRoomObj->addPotButton.Get();
    }
};

}  // namespace

TEST_F(TestRoom18, FromTheGardenToThePlantWithTheChoiceBeforeTheWindow) {
    Boot(18, 1711, PlayerDataPrefabs::SLOT_LIVINGROOM_POT);
    l = Level<Level18SwapController>();
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_POT());
    EXPECT_TRUE(Shown("Garden"));
    EXPECT_EQ(l->stepIndex, 1);
    float startX = l->mcGardenStartPos->position().x;
    EXPECT_NEAR(CameraAt().x, startX + 2, 0.01);
    CloseBubble("I think that good enough, let's go out kitty!");
    // On the garden path the camera keeps 2 units behind the MC.
    host->StepSeconds(0.5);
    EXPECT_TRUE(l->camFollow);
    EXPECT_NEAR(CameraAt().x, CameraClamped(MCAt().x - 2), 0.01);
    ASSERT_TRUE(host->StepUntil([&] { return l->stepIndex == 2; }, 5));
    EXPECT_TRUE(Shown("LivingRoom"));
    EXPECT_FALSE(Shown("Garden"));
    host->StepSeconds(1.0);
    EXPECT_NEAR(CameraAt().x, CameraClamped(MCAt().x + 2), 0.01);
    CloseBubble("I still miss some green from outside, maybe i should get a plant ?");
    EXPECT_FALSE(l->camFollow);
    EXPECT_LT(Vector3::Distance(MCAt(), l->mcLivingEndPos->position()), 0.01f);
    EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_POT());
    TapWhenShown(AddButton());
    EXPECT_EQ(l->stepIndex, 3);
    EXPECT_EQ(host->Find("Game")->GetComponent<InitGameplay>()->type, InitGameplay::MARSHMALLOW);
    WinBoard();
    CloseBubble("This is refreshing, right kitty ?");
    EXPECT_TRUE(endGames.empty()) << "the choice comes first here";
    PickFree();
    host->StepSeconds(1.5);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_POT_USED(), 1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    TapWhenShown("NextButton", 10);
    host->StepSeconds(0.5);
    EXPECT_FALSE(Shown("ChooseFreeButton")) << "no second choice";
    EXPECT_EQ(BubbleText(), "") << "no second dance";
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 19);
}

TEST_F(TestRoom18, Levels16And17OfTheTestRoomAreTheGardenLampAndPot) {
    Boot(16, 1711);
    EXPECT_NE(Level<Level8Controller>(), nullptr);
    host.reset();
    Boot(17, 1711);
    EXPECT_NE(Level<Level9Controller>(), nullptr);
}
