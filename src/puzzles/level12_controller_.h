// The two figures without a shadow: the right tap turns both into their skeletons and wins.
#pragma once

#include "puzzles/level_base_controller.h"

class Level12Controller_ : public LevelBaseController {
public:
    engine::Ref<engine::GameObject> redImpostor, skeletonRedImpostor;
    engine::Ref<engine::GameObject> yellowImpostor, skeletonYellowImpostor;

    void ClickTrue();
    void ClickFail() { ClickInCorrect(); }
    bool Call(const std::string& action, engine::Transform* target) override;
};
