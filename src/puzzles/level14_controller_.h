// The figure with an extra leg: the right tap shows its skeleton and wins at the tapped object.
#pragma once

#include "puzzles/level_base_controller.h"

class Level14Controller_ : public LevelBaseController {
public:
    engine::Ref<engine::GameObject> redImpostor, skeletonRedImpostor;

    void ClickTrue(engine::Transform* target);
    void ClickFail(engine::Transform* target) { ClickInCorrect(target); }
    bool Call(const std::string& action, engine::Transform* target) override;
};
