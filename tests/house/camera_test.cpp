/*
 * Checks how CameraMoveController keeps the view inside a room: it takes half the visible width
 * from the Camera beside it, clamps x between two edge objects and glides to either edge at a
 * fixed time per unit. The fixture builds the camera first and then hands over the edges, since
 * the limits depend on both.
 */
#include <gtest/gtest.h>

#include "house/camera_move_controller.h"
#include "platform/camera.h"
#include "support/test_world.h"

using testing_support::TestWorld;

namespace {
// A camera between edges at x = -10 and 10; it sees 7.2 units across, so its x stays in
// [-6.4, 6.4].
struct CameraFixture : ::testing::Test {
    TestWorld tw;
    CameraMoveController* cam = nullptr;
    engine::GameObject* left = nullptr;
    engine::GameObject* right = nullptr;

    void SetUp() override {
        left = engine::GameObject::Create("LeftEdge");
        left->transform()->localPosition = {-10, 3, 0};
        right = engine::GameObject::Create("RightEdge");
        right->transform()->localPosition = {10, -3, 0};
        auto* go = engine::GameObject::Create("Main Camera");
        // Inactive until both components are on it, so the controller finds the Camera when it
        // wakes.
        go->SetActive(false);
        go->AddComponent<engine::Camera>();
        cam = go->AddComponent<CameraMoveController>();
        go->SetActive(true);
        cam->SetEdges(left, right);
    }
    float X() { return cam->transform()->position().x; }
};
}  // namespace

TEST_F(CameraFixture, HalfWidthComesFromTheCamera) {
    auto* camera = cam->GetComponent<engine::Camera>();
    EXPECT_NEAR(cam->camHalfWidth, camera->VisibleSize().x / 2, 1e-4);
}

TEST_F(CameraFixture, PositionsAreClampedToTheRoomEdges) {
    // Half of 7.2 is 3.6, so -30 stops at -10 + 3.6 = -6.4 and 99 at 6.4. Values on a limit stay
    // put, and y and z pass through unchanged.
    float lower = -10 + cam->camHalfWidth, upper = 10 - cam->camHalfWidth;
    struct Case {
        float x, expected;
    } cases[] = {{-30, lower}, {lower, lower}, {0, 0}, {2.5f, 2.5f}, {upper, upper}, {99, upper}};
    for (const Case& c : cases) {
        cam->SetCameraPos(c.x, 1.5f, -10);
        EXPECT_FLOAT_EQ(X(), c.expected) << "x = " << c.x;
        EXPECT_FLOAT_EQ(cam->transform()->position().y, 1.5f);
        EXPECT_FLOAT_EQ(cam->transform()->position().z, -10);
    }
}

TEST_F(CameraFixture, WithoutEdgesTheCameraIsNotClamped) {
    // Drops the left edge, the one that would have stopped -50 at -6.4.
    cam->SetEdges(nullptr, right);
    cam->SetCameraPos(-50, 0, -10);
    EXPECT_FLOAT_EQ(X(), -50);
}

// The glide takes 0.2 s per unit, 4 x 0.2 = 0.8 s here; the checks at 0.75 s and 0.85 s lie on
// either side of its end.
TEST_F(CameraFixture, MoveToTheLeftEdgeFromFourUnitsAwayTakesPointEightSeconds) {
    float lower = -10 + cam->camHalfWidth;
    cam->SetCameraPos(lower + 4, 0, -10);
    int done = 0;
    cam->MoveToEdge(true, [&] { ++done; });
    tw.StepSeconds(0.75);
    EXPECT_EQ(done, 0);
    EXPECT_GT(X(), lower);
    tw.StepSeconds(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(X(), lower);
}

TEST_F(CameraFixture, MoveToTheRightEdgeChangesOnlyX) {
    float upper = 10 - cam->camHalfWidth;
    cam->SetCameraPos(0, 2, -10);
    cam->MoveToEdge(false, nullptr);  // no callback is fine
    // From 0 to 6.4 takes 1.28 s; the extra 0.1 s covers the last frame.
    tw.StepSeconds(upper * 0.2 + 0.1);
    EXPECT_FLOAT_EQ(X(), upper);
    EXPECT_FLOAT_EQ(cam->transform()->position().y, 2);
}
