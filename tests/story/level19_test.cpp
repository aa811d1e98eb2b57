// Chapter 19 played through the headless host: the bored cat, the camera's pan, the aquarium's
// add button, the dot-connect puzzle, the choice and the window; in segment 1711 (a normal level
// there) the window first and the choice after it.
#include "story/level19_controller.h"

#include "house/camera_move_controller.h"
#include "house/rooms/living_room_controller.h"
#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"

using story_test::ChapterFixture;

namespace {

// Plays level 19 to a won puzzle and then checks two endings. PlayToThePuzzle is common to both
// segments, including the win, because they differ only afterwards: 1710 asks for the choice and
// then reports the end, while 1711 reports the end and asks for the choice after Next. The same
// closing line comes before the choice in both.
struct Chapter19 : ChapterFixture {
    Level19Controller* l = nullptr;

    engine::GameObject* AddButton() {
        return LevelManager::Existing()->livingRoomObj->addAquariumButton.Get();
    }
    void PlayToThePuzzle(int segment) {
        Boot(19, segment, PlayerDataPrefabs::SLOT_LIVINGROOM_AQUARIUM);
        l = Level<Level19Controller>();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_AQUARIUM());
        EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_AQUARIUM_USED(), 0);
        EXPECT_TRUE(Shown("LivingRoom"));
        CloseBubble("Why you still boring kitty ? Do you need a friend ?");
        // The target is measured from the marker mcPos and clamped, since near the room's edge the
        // camera cannot go the full 3 units.
        EXPECT_NEAR(CameraAt().x, CameraClamped(l->mcPos->position().x + 3), 0.01);
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_AQUARIUM());
        ASSERT_TRUE(host->StepUntil([&] { return Shown(AddButton()); }, 2));
        // Both tests pass through here, so only the 1710 run takes the picture under this name.
        if (segment == 1710) Shot("chapter19");
        TapWhenShown(AddButton());
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_EQ(host->Find("Game")->GetComponent<InitGameplay>()->type,
                  InitGameplay::DOT_CONNECT);
        WinBoard();
    }
};

}  // namespace

TEST_F(Chapter19, PlayedFromTheBoredCatToTheAquariumAndTheEndWindow) {
    PlayToThePuzzle(1710);
    CloseBubble("Let say hi to new friend kitty!");
    // Checked before the pick: an end reported at the win would already be in the list.
    EXPECT_TRUE(endGames.empty());
    PickFree();
    host->StepSeconds(1.5);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_AQUARIUM_USED(), 1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
}

TEST_F(Chapter19, InSegment1711TheWindowComesFirstAndTheChoiceAfterIt) {
    PlayToThePuzzle(1711);
    // No bubble is closed and nothing is picked here, so the end must follow from the win alone.
    host->StepSeconds(2);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_FALSE(Shown("ChooseFreeButton"));
    TapWhenShown("NextButton", 10);
    CloseBubble("Let say hi to new friend kitty!");
    PickFree();
    host->StepSeconds(0.5);
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_AQUARIUM_USED(), 1);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 20);
}
