// The mask goes on only when it is turned to fit, and only while the finger still holds it:
// letting go early is a wrong move and the mask swings back upright. Only a finger put down on
// the puzzle itself turns the mask (the HUD's buttons above it are never moves), and the fit
// needs a turn: a finger that has not moved from where it went down fits nothing.
#pragma once

#include "puzzles/level_base_controller.h"

class Level28Controller_ : public LevelBaseController {
public:
    static constexpr float FIT_MIN = 30, FIT_MAX = 32;  // degrees, inclusive
    static constexpr float BACK_SECONDS = 0.5f;

    engine::Ref<engine::Transform> mask;
    engine::Ref<engine::GameObject> girl, girlMask;
    float rotationOffset = 0;  // degrees added to the finger's angle
    bool isComplete = false;
    bool isBackToStart = false;
    bool isPress = false;

    void Update() override;

    // The mask's z angle read in [0, 360).
    float MaskAngle() const;

private:
    void Fail();

    engine::Vector2 pressAt_;
    bool turned_ = false;  // the finger has moved since it went down
};
