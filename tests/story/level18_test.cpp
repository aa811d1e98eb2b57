// Chapter 18 played through the headless host: the walk out of the bedroom (the cat's arrival
// at the door moves the chapter on), the stairs, the living room's plant, the marshmallow board,
// the choice and the window.
#include "story/level18_controller.h"

#include "house/camera_move_controller.h"
#include "house/rooms/living_room_controller.h"
#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"

using engine::Vector3;
using story_test::ChapterFixture;

namespace {

struct Chapter18 : ChapterFixture {
    Level18Controller* l = nullptr;

    engine::GameObject* AddButton() {
        return LevelManager::Existing()->livingRoomObj->addPotButton.Get();
    }
    MCCatController* Cat() { return LevelManager::Existing()->mcCatsDic.at(0).Get(); }

    // The plant's slot goes to Boot so that the chapter starts with the plant neither unlocked nor
    // in use, which the first test checks.
    void Start(int segment) {
        Boot(18, segment, PlayerDataPrefabs::SLOT_LIVINGROOM_POT);
        l = Level<Level18Controller>();
        ASSERT_NE(l, nullptr);
    }
};

}  // namespace

TEST_F(Chapter18, TheCatsArrivalAtTheDoorTakesThemDownstairs) {
    Start(1710);
    EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_POT());
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_POT_USED(), 0);
    EXPECT_TRUE(Shown("BedRoom"));
    CloseBubble("I think that good enough, let's go out kitty!");
    float d = Vector3::Distance(l->mcPos->position(), l->mcBedEndPos->position());
    // The distance is multiplied by walkSpeed, so that value is seconds per unit: 4 units at 0.5
    // would take 2 s, and a larger value means a slower walk.
    float walk = d * MCController::walkSpeed;
    // The MC is at the door well before the cat, and the chapter waits for the cat.
    host->StepSeconds(walk + 0.2);
    EXPECT_LT(Vector3::Distance(MCAt(), l->mcBedEndPos->position()), 0.01f);
    EXPECT_EQ(l->stepIndex, 1);
    EXPECT_TRUE(Shown("BedRoom"));
    // The walk cancels out, leaving 1.8 s to step. Counted from the closed bubble that makes walk
    // + 2.0 s: the cat is due at walk + 1.6 s, and 0.4 s is margin.
    host->StepSeconds(0.5 + 0.1 + 1 + walk - (walk + 0.2) + 0.4);
    EXPECT_EQ(l->stepIndex, 2);
    EXPECT_TRUE(Shown("LivingRoom"));
    EXPECT_FALSE(Shown("BedRoom"));
    EXPECT_TRUE(Cat()->gameObject()->activeInHierarchy());
}

TEST_F(Chapter18, PlayedDownTheStairsToThePlantAndTheEndWindow) {
    Start(1710);
    CloseBubble("I think that good enough, let's go out kitty!");
    // Nothing is stepped between the two lines, so this call has to last through the walk to the
    // door, the change of room and the way down to the plant.
    CloseBubble("I still miss some green from outside, maybe i should get a plant ?");
    EXPECT_LT(Vector3::Distance(MCAt(), l->mcLivingEndPos->position()), 0.01f);
    EXPECT_LT(Vector3::Distance(Cat()->transform()->position(), l->catLivingEndPos->position()),
              0.01f);
    EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_POT());
    ASSERT_TRUE(host->StepUntil([&] { return Shown(AddButton()); }, 2));
    // The offset of -3 puts the view to the left of the MC. The result is clamped to the room, so
    // near an edge the expected value is the camera's limit and not the full offset.
    EXPECT_NEAR(CameraAt().x, CameraClamped(chapter::LookBeside(MCAt().x, -3)), 0.01);
    Shot("chapter18");
    TapWhenShown(AddButton());
    EXPECT_FALSE(Shown(AddButton()));
    EXPECT_EQ(l->stepIndex, 3);
    EXPECT_EQ(host->Find("Game")->GetComponent<InitGameplay>()->type, InitGameplay::MARSHMALLOW);
    WinBoard();
    CloseBubble("This is refreshing, right kitty ?");
    // The win is not reported yet, because the window waits for the plant to be picked. Only then
    // does the list get its one entry and the step move from 3 to 4.
    EXPECT_TRUE(endGames.empty());
    PickFree();
    host->StepSeconds(1.5);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_POT_USED(), 1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    EXPECT_EQ(l->stepIndex, 4);
}
