/*
 * Turns a mask to follow the pointer's direction from the controller's centre and wins when its
 * angle enters a narrow window. Update tracks the first touch through isPress and turned_, and
 * both must hold for a fit to count. A lift before that goes to Fail, which reports a wrong move
 * and swings the mask back while isBackToStart holds off any fit.
 */
#include "puzzles/level28_controller_.h"

#include <cmath>

#include "house/level_manager.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/tween.h"
#include "puzzles/level_base_fields.h"

float Level28Controller_::MaskAngle() const {
    if (!mask) return 0;
    // fmod keeps the sign of its input, so a negative angle needs one more turn: -329 becomes 31,
    // which lies inside the fit window.
    float z = std::fmod(mask->localEulerAngles.z, 360.0f);
    return z < 0 ? z + 360.0f : z;
}

void Level28Controller_::Update() {
    if (isComplete) return;
    engine::Vector2 centre = PointOf(transform());
    engine::Vector3 pointer = engine::Input::mousePosition();
    float a = std::atan2(pointer.y - centre.y, pointer.x - centre.x);
    if (engine::Input::touchCount() > 0) {
        engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began && OnPuzzle(touch.position)) {
            isPress = true;
            pressAt_ = touch.position;
            turned_ = false;
        }
        if (isPress && !turned_) {
            float slop = engine::EventSystem::Current().dragThreshold;
            // Compared as squares, which saves a root. Once true it stays true until the next
            // press, even if the finger returns to its starting point.
            turned_ = (touch.position - pressAt_).SqrLength() >= slop * slop;
        }
        // A touch that began off the puzzle (on the HUD) ends as no move at all.
        if (touch.phase == engine::TouchPhase::Ended && isPress) {
            // Cleared before the fit test below, so the frame of the release cannot win.
            isPress = false;
            Fail();
        }
    }
    // Radians to degrees: a pointer up and right at equal distances gives 45, and an offset of -14
    // would set the mask to 31.
    if (isPress && mask) mask->localEulerAngles = {0, 0, a * 57.29578f + rotationOffset};
    float angle = MaskAngle();
    if (angle < FIT_MIN || angle > FIT_MAX || isBackToStart || !isPress || !turned_) return;
    isComplete = true;
    if (girl) girl->SetActive(false);
    if (mask) mask->gameObject()->SetActive(false);
    if (girlMask) girlMask->SetActive(true);
    ClickCorrect();
}

void Level28Controller_::Fail() {
    // Once the level has its result a lifted finger is no longer a move.
    LevelManager* lm = LevelManager::Existing();
    if (!lm || !lm->isGameplaying) return;
    ClickInCorrect();
    // On its way back from 90 to 0, say, the mask passes through the fit window; this flag keeps a
    // new press from winning there.
    isBackToStart = true;
    if (!mask) {
        isBackToStart = false;
        return;
    }
    engine::Ref<Level28Controller_> self(this);
    engine::Tween::LocalRotate(mask.Get(), {0, 0, 0}, BACK_SECONDS)
        .SetLink(this)
        .OnComplete([self] {
            if (self) self->isBackToStart = false;
        });
}

WH_REGISTER_COMPONENT(Level28Controller_, f) {
    DescribeLevelBase(f);
    f.Field("mask", &Level28Controller_::mask);
    f.Field("girl", &Level28Controller_::girl);
    f.Field("girlMask", &Level28Controller_::girlMask);
    f.Field("rotationOffset", &Level28Controller_::rotationOffset);
    f.Field("isComplete", &Level28Controller_::isComplete);
    f.Field("isBackToStart", &Level28Controller_::isBackToStart);
    f.Field("isPress", &Level28Controller_::isPress);
}
