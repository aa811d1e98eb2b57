// Chapter 17 played through the headless host: the MC's walk with the camera in tow, the cat's
// hop onto the bed, the wardrobe's add button, the pair-link board, the choice and the window.
#include "story/level17_controller.h"

#include "house/camera_move_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"

using engine::Vector3;
using story_test::ChapterFixture;

namespace {

struct Chapter17 : ChapterFixture {
    Level17Controller* l = nullptr;

    engine::GameObject* AddButton() {
        return LevelManager::Existing()->bedRoomObj->addCabinetButton.Get();
    }

    void PlayToTheOffer() {
        Boot(17, 1710, PlayerDataPrefabs::SLOT_BEDROOM_CABINET);
        l = Level<Level17Controller>();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::BEDROOM_UNLOCK_CABINET());
        EXPECT_EQ(PlayerDataPrefabs::BEDROOM_CABINET_USED(), 0);
        EXPECT_TRUE(Shown("BedRoom"));
        EXPECT_FALSE(l->camFollow);
        // One second in, the MC sets off and the camera keeps 3 units ahead of it.
        host->StepSeconds(1.0);
        EXPECT_TRUE(l->camFollow);
        host->StepSeconds(0.2);
        EXPECT_NEAR(CameraAt().x, CameraClamped(chapter::LookBeside(MCAt().x, 3)), 0.01);
        CloseBubble("Now i have a room for myself, let's make it pretty");
        EXPECT_FALSE(l->camFollow);
        EXPECT_NEAR(MCAt().x, l->mcPosEnd->position().x, 0.01);
        CloseBubble("Meowww ~");
        ASSERT_TRUE(host->StepUntil([&] { return Shown(AddButton()); }, 2));
        // The camera has looked ahead at the wardrobe, with the sitting MC still on screen.
        EXPECT_GT(CameraAt().x, MCAt().x + 1);
        float mcOnScreen = engine::Camera::main()->WorldToScreenPoint(MCAt()).x;
        EXPECT_GT(mcOnScreen, 0.05f * engine::Screen::width());
        EXPECT_LT(mcOnScreen, 0.95f * engine::Screen::width());
        EXPECT_TRUE(PlayerDataPrefabs::BEDROOM_UNLOCK_CABINET());
        EXPECT_TRUE(l->isPlayable);
    }
};

}  // namespace

TEST_F(Chapter17, PlayedFromTheWalkToTheWardrobeAndTheEndWindow) {
    PlayToTheOffer();
    // By now the cat has run, jumped and come to rest at its end point.
    host->StepSeconds(2);
    auto* cat = LevelManager::Existing()->mcCatsDic.at(0).Get();
    EXPECT_LT(Vector3::Distance(cat->transform()->position(), l->catEndPos->position()), 0.01f);
    Shot("chapter17");
    TapWhenShown(AddButton());
    EXPECT_FALSE(Shown(AddButton()));
    EXPECT_EQ(l->stepIndex, 2);
    EXPECT_EQ(host->Find("Game")->GetComponent<InitGameplay>()->type, InitGameplay::PAIR_LINK);
    WinBoard();
    CloseBubble("This wardrobe is so big!");
    EXPECT_TRUE(endGames.empty());
    PickFree();
    host->StepSeconds(1.5);
    EXPECT_EQ(PlayerDataPrefabs::BEDROOM_CABINET_USED(), 1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
}

TEST_F(Chapter17, TapsBeforeTheOfferDoNothing) {
    Boot(17, 1710);
    auto* l17 = Level<Level17Controller>();
    ASSERT_NE(l17, nullptr);
    // The add button's place, tapped while the MC still walks.
    host->StepSeconds(1.2);
    TapAt(AddButton());
    host->StepSeconds(0.3);
    EXPECT_EQ(l17->stepIndex, 1);
    EXPECT_FALSE(l17->isPlayable);
}
