// Chapter 20 played through the headless host: the scratching cat, the hand, the dress-up board,
// the bowl chosen before the closing lines and shown when the MC has bent down, the cat's meal
// and the place kept for the free house, in both orders of window and choice.
#include "story/level20_controller.h"

#include "house/camera_move_controller.h"
#include "house/rooms/living_room_controller.h"
#include "story/chapter_fixture.h"
#include "story/init_gameplay.h"

using engine::Vector3;
using story_test::ChapterFixture;

namespace {

struct Chapter20 : ChapterFixture {
    Level20Controller* l = nullptr;
    Vector3 mcEnd;

    float CameraRule() { return CameraClamped(chapter::LookBeside(MCAt().x, 3)); }
    engine::GameObject* Bowl(int variant) {
        return LevelManager::Existing()->livingRoomObj->catFoodOps.at(size_t(variant)).Get();
    }
    void PlayToTheBoard(int segment) {
        Boot(20, segment, PlayerDataPrefabs::SLOT_LIVINGROOM_CATFOOD);
        l = Level<Level20Controller>();
        ASSERT_NE(l, nullptr);
        EXPECT_FALSE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATFOOD());
        EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CATFOOD_USED(), 0);
        EXPECT_FALSE(PlayerDataPrefabs::LAST_PLAYER_POS());
        CloseBubble("Stop it kitty, you make the fish scare!");
        EXPECT_EQ(LevelManager::Existing()->mcController->emotionSkin, "Emotions/Angry");
        CloseBubble("Maybe you hungry, let's get you something to eat");
        host->StepSeconds(1);
        EXPECT_FALSE(Shown(l->hand.Get())) << "the hand waits for the MC's second walk";
        ASSERT_TRUE(host->StepUntil([&] { return Shown(l->hand.Get()); }, 4));
        EXPECT_TRUE(PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATFOOD());
        EXPECT_NEAR(CameraAt().x, CameraRule(), 0.01);
        if (segment == 1710) Shot("chapter20");
        TapWhenShown(l->hand.Get());
        EXPECT_FALSE(Shown(l->hand.Get()));
        EXPECT_EQ(l->stepIndex, 2);
        EXPECT_EQ(host->Find("Game")->GetComponent<InitGameplay>()->type,
                  segment == 1710 ? InitGameplay::DRESS_UP : InitGameplay::PAIR_LINK);
        EXPECT_NEAR(CameraAt().x, CameraRule(), 0.01) << "the camera keeps its rule on the board";
        WinBoard();
    }
    // From the choice on: the bowl shown once the bend is over, the meal, the place stored.
    void ChooseAndFeed() {
        EXPECT_EQ(LevelManager::Existing()->mcController->emotionSkin, "Emotions/Smile");
        PickFree();
        EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_CATFOOD_USED(), 1);
        CloseBubble("Come out kitty");
        EXPECT_EQ(MCAnimation(), "Bend_Down");
        EXPECT_FALSE(Shown(Bowl(1))) << "the bowl waits for the bend";
        ASSERT_TRUE(host->StepUntil([&] { return MCAnimation() == "Idle"; }, 5));
        EXPECT_TRUE(Shown(Bowl(1)));
        EXPECT_FALSE(PlayerDataPrefabs::LAST_PLAYER_POS());
        // The cat eats by the last line; in 1711 its close ends the level and its content.
        auto* bubbles = BubbleController::Instance();
        const std::string last = "You must be very hungry, i'm sorry kitty";
        ASSERT_TRUE(host->StepUntil([&] { return bubbles->currentContent == last; }, 10));
        auto* cat = LevelManager::Existing()->mcCatsDic.at(0).Get();
        EXPECT_LT(Vector3::Distance(cat->transform()->position(), l->catEatPos->position()), 0.01f);
        // It eats beside the bowl and faces it.
        float bowlX = Bowl(1)->transform()->position().x;
        float catX = cat->transform()->position().x;
        EXPECT_LT(std::fabs(catX - bowlX), 1.0f);
        EXPECT_EQ(cat->transform()->localEulerAngles.y, bowlX < catX ? 180.0f : 0.0f);
        mcEnd = l->mcEndPos->position();
        CloseBubble(last);
    }
};

}  // namespace

TEST_F(Chapter20, PlayedToTheCatsMealAndTheEndWindowKeepingTheMCsPlace) {
    PlayToTheBoard(1710);
    // The choice comes before any closing line.
    ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 5));
    EXPECT_EQ(BubbleText(), "");
    ChooseAndFeed();
    auto pos = PlayerDataPrefabs::LAST_PLAYER_POS();
    auto rot = PlayerDataPrefabs::LAST_PLAYER_ROTATE();
    ASSERT_TRUE(pos && rot);
    EXPECT_LT(Vector3::Distance(*pos, mcEnd), 0.01f);
    EXPECT_LT(Vector3::Distance(
                  *rot, LevelManager::Existing()->mcController->transform()->localEulerAngles),
              0.01f);
    EXPECT_EQ(PlayerDataPrefabs::LAST_HOUSE_POSITION(), HousePosition::LivingRoom);
    host->StepSeconds(1.5);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
}

TEST_F(Chapter20, InSegment1711TheWindowFirstThenTheChoiceTheMealAndTheFreeHouse) {
    PlayToTheBoard(1711);
    host->StepSeconds(2);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_FALSE(Shown("ChooseFreeButton"));
    EXPECT_FALSE(PlayerDataPrefabs::LAST_PLAYER_POS());
    TapWhenShown("NextButton", 10);
    ASSERT_TRUE(host->StepUntil([&] { return Shown("ChooseFreeButton"); }, 5));
    ChooseAndFeed();
    auto pos = PlayerDataPrefabs::LAST_PLAYER_POS();
    ASSERT_TRUE(pos);
    EXPECT_LT(Vector3::Distance(*pos, mcEnd), 0.01f);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 21);
    // The house takes the MC from where the chapter left it.
    EXPECT_LT(Vector3::Distance(MCAt(), mcEnd), 0.01f);
}
