#include "platform/line_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/screenshot.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Whether the pixel is pure red (the line) rather than the green background.
bool IsLine(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    Uint32 v = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return r > 200 && g < 60 && b < 60;
}

class LineRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->transform()->localPosition = {0, 0, -10};
        cam->backgroundColor = {0, 1, 0, 1};
        holder = GameObject::Create("Line");
        line = holder->AddComponent<LineRenderer>();
        line->startColor = line->endColor = {1, 0, 0, 1};
        line->startWidth = line->endWidth = 0.2f;  // 20 pixels at 100 per unit
    }
    // 720 x 1280 at 100 pixels per unit: world (x, y) is pixel (360 + 100x, 640 - 100y).
    SDL_Surface* Frame() { return Screenshot::RenderToSurface(tw.world, 720, 1280); }

    testing_support::TestWorld tw;
    GameObject* holder = nullptr;
    LineRenderer* line = nullptr;
};

}  // namespace

TEST_F(LineRendererTest, DrawsEachPieceWithItsWidthAndRoundJoins) {
    line->positions = {{-2, 0, 0}, {2, 0, 0}, {2, 3, 0}};
    SDL_Surface* s = Frame();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(IsLine(s, 360, 640));   // on the first piece
    EXPECT_TRUE(IsLine(s, 360, 632));   // inside its width
    EXPECT_FALSE(IsLine(s, 360, 620));  // outside it
    EXPECT_TRUE(IsLine(s, 560, 490));   // on the second piece
    EXPECT_FALSE(IsLine(s, 360, 490));  // nothing on the diagonal between the ends
    EXPECT_TRUE(IsLine(s, 565, 645));   // the joint's outer corner is filled round
    EXPECT_TRUE(IsLine(s, 152, 640));   // a round end past the first point
    SDL_FreeSurface(s);
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectAndALineOfNoLengthShowsNothing) {
    holder->transform()->localPosition = {1, 2, 0};
    line->useWorldSpace = false;
    line->positions = {{0, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(line->WorldPosition(1), (Vector3{2, 2, 0}));
    SDL_Surface* s = Frame();
    EXPECT_TRUE(IsLine(s, 510, 440));   // world (1.5, 2)
    EXPECT_FALSE(IsLine(s, 410, 640));  // where the points would be in world space
    SDL_FreeSurface(s);

    line->positions = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    s = Frame();
    EXPECT_FALSE(IsLine(s, 460, 440));
    SDL_FreeSurface(s);
}

TEST_F(LineRendererTest, OutOfRangePointsAreRefused) {
    line->SetPositionCount(2);
    line->SetPosition(5, {1, 1, 0});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(-1), Vector3{});
}
