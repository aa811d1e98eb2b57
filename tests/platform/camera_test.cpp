/*
 * Checks how cameras map between screen pixels and world units, which camera counts as the main
 * one, and how the screen size is kept. Each test makes its own world, sets a screen size where it
 * matters, and compares points worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/screen.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {
// `size` is half the visible height, so the default 6.4 shows 12.8 units from bottom to top.
Camera* MakeCamera(Vector3 position, float size = 6.4f) {
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->localPosition = position;
    Camera* cam = go->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
}

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Camera, DesignScreenShowsTheDesignFrameAtOneHundredPixelsPerUnit) {
    TestWorld t;
    Camera* cam = MakeCamera({2, 1, -10});
    EXPECT_EQ(Camera::main(), cam);
    // 1280 pixels over 12.8 units.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 100);
    // The third value is the distance in front of the camera, so from z = -10 a depth of 10 lands
    // on z = 0.
    ExpectNear(cam->ScreenToWorldPoint({360, 640, 10}), {2, 1, 0});  // centre, 10 in front
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 0}), {2 - 3.6f, 1 - 6.4f, -10});  // bottom-left
    ExpectNear(cam->WorldToScreenPoint({2 + 3.6f, 1 + 6.4f, 0}), {720, 1280, 10});
}

// The design frame (7.2 x 12.8 units for size 6.4) stays whole on every window shape.
TEST(Camera, FitsTheDesignFrameAndRoundTripsOnTallAndWideScreens) {
    struct Case {
        int w, h;
        Vector2 visible;
    } cases[] = {
        {1080, 2340, {7.2f, 7.2f * 2340 / 1080}},  // taller than 9:16: the width is kept
        {1920, 1080, {12.8f * 1920 / 1080, 12.8f}},  // wider: the height is kept
    };
    // At 1080 x 2340 the view is 7.2 by 15.6 units; at 1920 x 1080 it is about 22.8 by 12.8.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        TestWorld t;
        Screen::SetSize(c.w, c.h);
        Camera* cam = MakeCamera({-3, 4, -10});
        cam->transform()->localEulerAngles = {0, 0, 30};  // turned cameras map both ways too
        Vector2 size = cam->VisibleSize();
        EXPECT_NEAR(size.x, c.visible.x, 1e-3f);
        EXPECT_NEAR(size.y, c.visible.y, 1e-3f);
        for (Vector3 s : {Vector3{0, 0, 10}, Vector3{c.w * 0.25f, c.h * 0.8f, 10},
                          Vector3{float(c.w), float(c.h), 3}}) {
            // Going to the world and back must return the same pixel and depth, with the camera
            // turned by 30 degrees.
            Vector3 world = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(world), s, 0.05f);
        }
        // The camera turns about its own centre, so the middle of the screen stays on its
        // position.
        ExpectNear(cam->ScreenToWorldPoint({c.w / 2.0f, c.h / 2.0f, 10}), {-3, 4, 0});
    }
}

TEST(Camera, MainSkipsDisabledAndNonMainCameras) {
    TestWorld t;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* overlay = MakeCamera({});
    overlay->isMain = false;
    Camera* first = MakeCamera({});
    Camera* second = MakeCamera({});
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // The list still holds the non-main overlay, but not the inactive first camera.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    Destroy(second->gameObject());
    // Destroy takes effect with the step. After it only the overlay is left, and that one never
    // counts as main.
    t.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, WithoutACameraScreenPointsUseTheDefaultFrameOnTheOrigin) {
    TestWorld t;
    ExpectNear(Camera::ScreenToWorldOnPlane({360, 640}), {0, 0, 0});
    // 360 pixels right of and 640 below the centre, at 100 pixels per unit.
    ExpectNear(Camera::ScreenToWorldOnPlane({720, 0}), {3.6f, -6.4f, 0});
    MakeCamera({5, 0, -10});
    ExpectNear(Camera::ScreenToWorldOnPlane({360, 640}), {5, 0, 0});
}

TEST(Screen, RefusesEmptySizesAndStartsEachWorldAtTheDesignSize) {
    {
        // This world leaves the screen at 800 x 600, so the second one proves that the size does
        // not carry over.
        TestWorld t;
        Screen::SetSize(800, 600);
        LogCapture log;
        Screen::SetSize(0, 600);
        EXPECT_EQ(log.Errors(), 1);
        EXPECT_EQ(Screen::width(), 800);
    }
    TestWorld t;
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
}
