/*
 * Feeds pointer events through InjectPointer and reads them back as touches and as an emulated
 * left mouse button. Injected events wait in a queue until the next Step, so a check of their
 * effect has to come after one. Down, Move and Up drive a touch through Began, Stationary or
 * Moved, and Ended, while the mouse state follows the first finger. The tests also cover hovering,
 * a second finger, and releases or indices that match no touch.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;

TEST(Input, APressMovesThroughTheTouchPhasesFrameByFrame) {
    TestWorld t;
    Input::InjectPointer(PointerPhase::Down, {100, 200});
    EXPECT_EQ(Input::touchCount(), 0);  // applied at the next frame's input phase
    t.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 200, 0}));

    // Nothing is queued for this frame, so the touch falls from Began to Stationary and the
    // button-down edge is gone, while the held state stays true.
    t.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // Two moves in one frame merge into one Moved touch. Its delta runs from last frame's
    // position, (120, 210) - (100, 200) = (20, 10), not from the move in between, which would give
    // (10, 10).
    Input::InjectPointer(PointerPhase::Move, {110, 200});
    Input::InjectPointer(PointerPhase::Move, {120, 210});
    t.Step();
    Touch moved = Input::GetTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.position, (Vector2{120, 210}));
    EXPECT_EQ(moved.deltaPosition, (Vector2{20, 10}));

    Input::InjectPointer(PointerPhase::Up, {125, 215});
    t.Step();
    ASSERT_EQ(Input::touchCount(), 1);  // an ended touch is seen for its last frame
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{125, 215, 0}));

    t.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST(Input, PressAndReleaseQueuedTogetherTakeAFrameEach) {
    TestWorld t;
    // A fast double tap delivered between two frames.
    for (int i = 0; i < 2; ++i) {
        Input::InjectPointer(PointerPhase::Down, {10, 10});
        Input::InjectPointer(PointerPhase::Up, {10, 10});
    }
    std::vector<std::string> seen;
    // Four queued events need four frames, since a press and its release in one frame would hide
    // the tap from code that polls. The fifth frame shows the queue empty and the last ended touch
    // gone.
    for (int frame = 0; frame < 5; ++frame) {
        t.Step();
        seen.push_back(std::string(Input::GetMouseButtonDown(0) ? "down" : "") +
                       (Input::GetMouseButtonUp(0) ? "up" : "") + "/" +
                       std::to_string(Input::touchCount()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"down/1", "up/1", "down/1", "up/1", "/0"}));
}

TEST(Input, HoveringMovesTheMouseWithoutATouch) {
    TestWorld t;
    Input::InjectPointer(PointerPhase::Move, {300, 400});
    t.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{300, 400, 0}));
}

TEST(Input, SecondFingersCountOnlyWithMultiTouch) {
    for (bool multi : {true, false}) {
        SCOPED_TRACE(multi ? "multi-touch" : "single touch");
        TestWorld t;
        Input::multiTouchEnabled = multi;
        // Finger ids 3 and 7 differ from the touch indices 0 and 1, so a mix-up of id and index
        // would show.
        Input::InjectPointer(PointerPhase::Down, {10, 10}, 3);
        Input::InjectPointer(PointerPhase::Down, {50, 50}, 7);
        t.Step();
        ASSERT_EQ(Input::touchCount(), multi ? 2 : 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
        if (multi) EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
        // The mouse follows the first finger only.
        Input::InjectPointer(PointerPhase::Move, {60, 60}, 7);
        // Finger 7 has just moved to (60, 60), yet the mouse must end at the first finger's
        // release point, (20, 20).
        Input::InjectPointer(PointerPhase::Up, {20, 20}, 3);
        t.Step();
        EXPECT_EQ(Input::mousePosition(), (Vector3{20, 20, 0}));
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        // The ended touch drops out one frame after its release: 2 - 1 leaves finger 7 with
        // multi-touch, 1 - 1 leaves none without it.
        t.Step();
        EXPECT_EQ(Input::touchCount(), multi ? 1 : 0);
    }
    // The loop's last round left the flag false, so a true value here can come only from the new
    // world.
    TestWorld fresh;
    EXPECT_TRUE(Input::multiTouchEnabled);  // each world starts with the default

    // A second finger already down when multi-touch is switched off still lifts.
    Input::InjectPointer(PointerPhase::Down, {10, 10}, 0);
    Input::InjectPointer(PointerPhase::Down, {50, 50}, 1);
    fresh.Step();
    Input::multiTouchEnabled = false;
    Input::InjectPointer(PointerPhase::Up, {50, 50}, 1);
    // The first Step shows finger 1 as Ended, the second removes it, leaving finger 0 alone.
    fresh.Step();
    fresh.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST(Input, BadIndicesAndStrayReleasesAreHarmless) {
    TestWorld t;
    Input::InjectPointer(PointerPhase::Up, {5, 5});  // never pressed
    t.Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Capture starts after the stray release, so the one error counted belongs to GetTouch with no
    // touch present.
    LogCapture log;
    Touch none = Input::GetTouch(0);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(log.Errors(), 1);
}
