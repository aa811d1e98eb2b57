// Midnight: tapping the clock strikes twelve, the princess turns back into Cinderella, and she
// is the one to tap.
#pragma once

#include "puzzles/level_base_controller.h"

class Level15Controller_ : public LevelBaseController {
public:
    engine::Ref<engine::GameObject> clockNormal, clockMidnight, layerDark, cinderella, princess;

    void ClickClock();
    bool Call(const std::string& action, engine::Transform* target) override;
};
