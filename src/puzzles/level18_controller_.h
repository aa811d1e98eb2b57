// The word of the question is the answer: drag "dog" out of the sentence onto the bone.
#pragma once

#include "platform/routine.h"
#include "puzzles/level_base_controller.h"

class Level18Controller_ : public LevelBaseController {
public:
    static constexpr float WIN_DELAY = 0.1f;

    bool isComplete = false;
    engine::Ref<engine::Transform> textDog, bone;

    void Update() override;

private:
    engine::Routine WinSoon();
};
