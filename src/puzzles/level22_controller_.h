// Count the legs of two cats and a bird: exactly 10 is right.
#pragma once

#include "puzzles/level_base_controller.h"
#include "puzzles/ui_handle_number.h"

class Level22Controller_ : public LevelBaseController {
public:
    static constexpr int ANSWER = 10;

    engine::Ref<UIHandleNumber> uiHandleNumber;

    void Start() override;
};
