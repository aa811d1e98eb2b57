// The bull sees red: tap the man to take off his red shirt, and hand it to the bull with the
// same finger. The shirt follows that finger wherever it goes on the screen; a finger put down
// on the HUD (or anywhere off the puzzle) neither carries nor drops it.
#pragma once

#include "puzzles/level_drag_one_step.h"

class Level25Controller_ : public LevelDragOneStep {
public:
    engine::Ref<engine::Transform> shirtRed;
    engine::Ref<engine::GameObject> bullIdle, manIdle, manSkel, bullSkel, currentShirt;
    // The man without his shirt, shown while the shirt is in the finger.
    engine::Ref<engine::GameObject> manBare;
    bool isPressDown = false;
    bool isShirtCanMove = false;

    void ClickMan();
    void PlayAnimationScript() override;
    bool Call(const std::string& action, engine::Transform* target) override;

    void Update() override;

    // Puts an interface object's middle under a screen point (its local z 0).
    static void PlaceAtScreen(engine::Transform* t, engine::Vector2 screen);

private:
    int finger_ = -1;  // the finger that went down on the puzzle, while it is held
};
