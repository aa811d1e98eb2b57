// A number answer: the entry's accepted number must equal `result`.
#pragma once

#include "puzzles/level_base_controller.h"
#include "puzzles/ui_handle_number.h"

class LevelCountNumber : public LevelBaseController {
public:
    engine::Ref<UIHandleNumber> uiHandleNumber;
    int result = 0;

    // The start rule: the entry's answer is checked against `result`.
    virtual void SetUpAnswer();
    void Start() override { SetUpAnswer(); }
};
