// The milk goes to the mother cow: she cheers up and her calves start to drink, while the bull,
// who hoped for it, starts to cry.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/routine.h"
#include "puzzles/level_base_controller.h"

class Level21Controller : public LevelBaseController {
public:
    static constexpr float WIN_DELAY = 0.5f;

    bool isComplete = false;
    engine::Ref<engine::Transform> milk, target;
    engine::Ref<engine::GameObject> cowMaleCry, cowMaleHappy, cowFemaleCry, cowFemaleHappy;
    std::vector<engine::Ref<engine::Animator>> cowChild;

    void Start() override;
    void Update() override;

private:
    void PlayEnding();
    engine::Routine WinSoon();
};
