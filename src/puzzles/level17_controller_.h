// The frozen capybara: with both clouds pushed off the sun at the same time the sunlight melts
// its block of ice and it wakes up.
#pragma once

#include "puzzles/level_base_controller.h"

class Level17Controller_ : public LevelBaseController {
public:
    static constexpr float MELT_SECONDS = 1;

    engine::Ref<engine::Transform> sun, waterIce, ice;
    engine::Ref<engine::GameObject> capwakeup, capsleep;
    engine::Ref<engine::Transform> cloud1, cloud2, sunlight;
    bool isComplete = false;

    void Update() override;

private:
    void Thaw();
};
