// A leap-year February: exactly 29 days is right.
#pragma once

#include "puzzles/level_base_controller.h"
#include "puzzles/ui_handle_number.h"

class Level19Controller_ : public LevelBaseController {
public:
    static constexpr int ANSWER = 29;

    engine::Ref<UIHandleNumber> uiHandleNumber;

    void Start() override;
};
