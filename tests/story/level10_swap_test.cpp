// Chapter 10 of the test room, played through the headless host: the cat jumps off the bed, the
// walk down the stairs with the camera ahead of the MC, the TV, the balance puzzle by drags and
// the next level without a décor choice.
#include "story/level10_swap_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "story/chapter_fixture.h"

namespace {

struct TestRoomChapter10 : story_test::ChapterFixture {
    Level10SwapController* level() { return Level<Level10SwapController>(); }
    float McX() { return level()->mcController->transform()->position().x; }
};

}  // namespace

TEST_F(TestRoomChapter10, FromTheBedDownTheStairsToTheBalance) {
    Boot(10, 1711);
    Level10SwapController* l = level();
    ASSERT_NE(l, nullptr) << "segment 1711 loads the test room's chapter 10";
    EXPECT_TRUE(Shown("BedRoom"));
    EXPECT_FALSE(l->camFollow);
    MCCatController* cat = LevelManager::Existing()->mcCatsDic[0].Get();
    ASSERT_NE(cat, nullptr);
    Shot("chapter10_testroom");
    // The cat leaves the bed before the MC speaks.
    host->StepSeconds(0.6);
    EXPECT_LT(cat->transform()->position().y, l->catPos->position().y);
    CloseBubble("Hey, where are you going? Wait for me");
    ASSERT_TRUE(host->StepUntil([&] { return l->stepIndex == 2; }, 10));
    EXPECT_TRUE(Shown("LivingRoom"));
    EXPECT_FALSE(Shown("BedRoom"));
    float lower = 0, upper = 0;
    Limits(lower, upper);
    // Down the stairs first; the camera follows from their foot on, 2 units ahead of the MC.
    ASSERT_TRUE(host->StepUntil([&] { return l->camFollow; }, 5));
    host->StepSeconds(0.5);
    EXPECT_NEAR(CameraX(), std::clamp(McX() + 2, lower, upper), 0.1);
    CloseBubble("Hmm, it seems to be interesting. Let's give it a try");
    EXPECT_TRUE(l->camFollow) << "it stays on once set";
    EXPECT_NEAR(McX(), l->mcLivingEndPos->position().x, 0.01);
    EXPECT_NEAR(CameraX(), std::clamp(McX() + 2, lower, upper), 0.01);
    TapTheTv(l);
    EXPECT_TRUE(Shown("VLLevel"));
    EXPECT_EQ(host->Find("MarshmallowLevel", true), nullptr) << "no marshmallow branch here";
    ClearTheScale(l);
    for (const auto& piece : l->dragObjs) EXPECT_FALSE(piece->DragActive());
    host->StepSeconds(2.1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    NextLevelWithoutChoice();
}
