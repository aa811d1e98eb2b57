// Chapter 14 played by taps only: the cat runs upstairs with the camera on the MC up to the
// room's end, the bedroom, the bed's add button, the dot-connect puzzle (lost once and retried),
// the cat coming back and the bed choice.
#include "story/level14_controller.h"

#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "story/chapter_fixture.h"

using story_test::ChapterFixture;

namespace {

struct Chapter14 : ChapterFixture {
    std::string shot_ = "chapter14";
    float McX() { return LevelManager::Existing()->mcController->transform()->position().x; }
    engine::GameObject* AddBed() {
        return LevelManager::Existing()->bedRoomObj->addBedButton.Get();
    }
    void PlayToThePuzzle() {
        Level14Controller* l = Level<Level14Controller>();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::BEDROOM_UNLOCK_BED());
        EXPECT_NEAR(CameraX(), l->mcPos->position().x + 2, 1e-3);
        EXPECT_FALSE(l->camFollow);
        CloseBubble("Where are you going kitty ?");
        EXPECT_TRUE(l->camFollow);
        // The camera keeps 2 ahead of the MC until the MC reaches the room's end line.
        float stop = l->camLivingEndPos->position().x - 2;
        bool followed = false, stopped = false, shot = false;
        ASSERT_TRUE(host->StepUntil(
            [&] {
                if (l->stepIndex != 1) return true;
                if (McX() < stop - 0.2f) {
                    followed = true;
                    EXPECT_NEAR(CameraX(), McX() + 2, 0.05f);
                } else if (McX() > stop + 0.5f && !l->camFollow) {
                    stopped = true;
                    // Halfway up the stairs after the cat: the chapter's picture.
                    auto* mc = LevelManager::Existing()->mcController.Get();
                    if (!shot && mc->transform()->localEulerAngles.y > 90 && McX() < 6.0f) {
                        Shot(shot_);
                        shot = true;
                    }
                    EXPECT_LT(CameraX(), McX() + 2 - 0.4f);
                }
                return false;
            },
            15));
        EXPECT_TRUE(followed);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_TRUE(Shown("BedRoom"));
        EXPECT_FALSE(Shown("LivingRoom"));
        WaitBubble("Where are you now ?");
        // The camera has looked aside to the left of the MC, as far as keeps him on screen.
        EXPECT_LT(CameraX(), l->bedRoomMCPos->position().x - 2);
        ExpectMCOnScreen();
        EXPECT_FALSE(Shown(AddBed()));
        CloseBubble("Where are you now ?");
        EXPECT_TRUE(PlayerDataPrefabs::BEDROOM_UNLOCK_BED());
        ASSERT_TRUE(Shown(AddBed()));
        Tap(AddBed());
        EXPECT_FALSE(Shown(AddBed()));
        EXPECT_EQ(l->stepIndex, 3);
        EXPECT_NE(Find<ConnectGameplay>(), nullptr);
    }
    void FinishWithTheBed() {
        Level14Controller* l = Level<Level14Controller>();
        CloseBubble("There you are kitty");
        engine::Transform* cat = LevelManager::Existing()->mcCatsDic.at(0)->transform();
        EXPECT_TRUE(cat->gameObject()->activeInHierarchy()) << "the cat comes back";
        EXPECT_FALSE(Shown("ChooseFreeButton")) << "the choice waits for the cat";
        ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 5));
        EXPECT_NEAR(cat->position().x, l->bedRoomCatEndPos->position().x, 1e-3);
        PickFree();
        EXPECT_EQ(PlayerDataPrefabs::BEDROOM_BED_USED(), 1);
    }
};

}  // namespace

TEST_F(Chapter14, TheCatRunsUpstairsALostPuzzleIsRetriedAndTheBedChosen) {
    Boot(14, 1710);
    PlayToThePuzzle();
    ASSERT_FALSE(HasFatalFailure());
    LoseDotConnect();
    EXPECT_EQ(endGames, std::vector<bool>{false});
    EXPECT_TRUE(WindowOpenAs(false));
    Retry();
    // Drops the false of the lost round, so the last check sees the retry alone; otherwise it
    // would compare {false, true} with {true}.
    endGames.clear();
    WinBoard();
    FinishWithTheBed();
    host->StepSeconds(0.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    Next();
    EXPECT_EQ(CurrentLevel(), 15);
}

TEST_F(Chapter14, InSegment1712TheWindowWaitsForTheBed) {
    Boot(14, 1712);
    shot_.clear();
    PlayToThePuzzle();
    ASSERT_FALSE(HasFatalFailure());
    WinBoard();
    EXPECT_TRUE(endGames.empty());
    FinishWithTheBed();
    host->StepSeconds(0.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
}
