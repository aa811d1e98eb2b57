// Chapter 10 played through the headless host by taps and drags only: the garden and the
// living room, the tap on the TV, the balance puzzle (or the marshmallow board of segment 1712),
// the end-of-level window and the next level without a décor choice.
#include "story/level10_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless_host.h"
#include "minigames/marshmallow/marshmallow_gameplay.h"
#include "minigames/marshmallow/marshmallow_solver.h"
#include "story/chapter_fixture.h"
#include "story/drag_object.h"

using engine::Vector2;
using engine::Vector3;

namespace {

struct Chapter10 : story_test::ChapterFixture {
    Level10Controller* level() { return Level<Level10Controller>(); }
    float McX() { return level()->mcController->transform()->position().x; }

    // From the start to the TV's tap.
    void PlayToThePuzzle() {
        Level10Controller* l = level();
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(Shown("Garden"));
        EXPECT_EQ(l->stepIndex, 1);
        CloseBubble("Hey, where are you going? Wait for me");
        // Following the walk through the garden, the camera keeps 2 units left of the MC.
        host->StepSeconds(0.3);
        EXPECT_TRUE(l->camFollow);
        float lower = 0, upper = 0;
        Limits(lower, upper);
        EXPECT_NEAR(CameraX(), std::max(lower, McX() - 2), 0.1) << "one frame behind at most";
        ASSERT_TRUE(host->StepUntil([&] { return l->stepIndex == 2; }, 10));
        EXPECT_TRUE(Shown("LivingRoom"));
        EXPECT_FALSE(Shown("Garden"));
        CloseBubble("Hmm, it seems to be interesting. Let's give it a try");
        Limits(lower, upper);
        EXPECT_NEAR(CameraX(), std::max(lower, McX() + 2), 0.1);
        EXPECT_FALSE(Shown("VLLevel"));
        TapTheTv(l);
    }
};

}  // namespace

TEST_F(Chapter10, TheBalanceLevelsOnceEveryPieceIsOffTheScale) {
    Boot(10, 1710);
    PlayToThePuzzle();
    Level10Controller* l = level();
    EXPECT_TRUE(Shown("VLLevel"));
    EXPECT_FALSE(Shown("MarshmallowLevel"));
    ASSERT_EQ(l->dragObjs.size(), 3u);
    DragObject* orange = l->dragObjs[0].Get();
    DragObject* ball = l->dragObjs[1].Get();
    DragObject* yarn = l->dragObjs[2].Get();
    Vector3 ballPlate = l->plateBall->position();
    Vector3 orangePlate = l->plateOrange->position();

    Shot("chapter10");
    // The ball moved onto the orange's plate rests on it; a plate drop never levels.
    DragPiece(ball, {orangePlate.x + 0.3f, orangePlate.y + 1.5f, 0});
    host->StepSeconds(0.5);
    EXPECT_NEAR(ball->transform()->position().y, orangePlate.y + ball->height + 0.5f, 0.01);
    // Off the scale onto the shelf: the orange, then the ball.
    for (DragObject* piece : {orange, ball}) {
        Vector3 at = piece->transform()->position();
        DragPiece(piece, {at.x - 0.2f, piece->bottomY + 0.8f, 0});
        host->StepSeconds(0.5);
        EXPECT_NEAR(piece->transform()->position().y, piece->bottomY + piece->height, 0.01);
    }
    EXPECT_TRUE(orange->DragActive()) << "the yarn still weighs on the ball's plate";
    EXPECT_GT(yarn->transform()->position().y, ballPlate.y);
    Vector3 at = yarn->transform()->position();
    DragPiece(yarn, {at.x + 1.2f, yarn->bottomY + 1, 0});
    for (const auto& piece : l->dragObjs) EXPECT_FALSE(piece->DragActive());
    for (const auto& anim : l->anims) EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(endGames.empty());
    host->StepSeconds(2.1);
    EXPECT_EQ(endGames, std::vector<bool>{true});
    EXPECT_TRUE(WindowOpenAs(true));
    NextLevelWithoutChoice();
}

TEST_F(Chapter10, InSegment1712TheTvOpensAMarshmallowBoard) {
    Boot(10, 1712);
    PlayToThePuzzle();
    EXPECT_FALSE(Shown("VLLevel"));
    EXPECT_TRUE(Shown("MarshmallowLevel"));
    auto* board = host->Find("MarshmallowLevel")->GetComponentInChildren<MarshmallowGameplay>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(host->StepUntil([&] { return board->idle(); }, 5));
    MarshmallowSolution s = MarshmallowSolver::Solve(board->CurrentBoard(), 3);
    ASSERT_TRUE(s.solved);
    for (const MarshmallowMove& m : s.moves) {
        ASSERT_TRUE(host->StepUntil([&] { return board->idle(); }, 5));
        for (int box : {m.fromBox, m.toBox}) {
            auto screen =
                app::HeadlessHost::ScreenPointOf(board->lstBox[size_t(box)]->gameObject());
            ASSERT_TRUE(screen);
            ASSERT_TRUE(host->Tap(board->lstBox[size_t(box)]->gameObject(), *screen));
            host->StepFrames(2);
        }
    }
    ASSERT_TRUE(host->StepUntil([&] { return !endGames.empty(); }, 10));
    EXPECT_EQ(endGames, std::vector<bool>{true});
    NextLevelWithoutChoice();
}
