// Odd one out: the right tap wins at the tapped object, any other tap is wrong there.
#pragma once

#include "puzzles/level_base_controller.h"

class Level13Controller_ : public LevelBaseController {
public:
    void ClickTrue(engine::Transform* target) { ClickCorrect(target); }
    void ClickFail(engine::Transform* target) { ClickInCorrect(target); }
    bool Call(const std::string& action, engine::Transform* target) override;
};
