// The medicine smoke beats the germs one by one, in their order; each one beaten makes the
// doctor a little bigger. A germ out of turn is left alone.
#pragma once

#include <vector>

#include "puzzles/level_base_controller.h"

class Level30Controller_ : public LevelBaseController {
public:
    static constexpr float SHRINK_SECONDS = 1;

    float deltaScale = 0.2f;
    engine::Ref<engine::Transform> smoke, doctor;
    std::vector<engine::Ref<engine::Transform>> enemies;
    engine::Ref<engine::Transform> currentEnemyCorrect;
    int index = 0;
    bool isCorrect = false;

    void Start() override;
    void Update() override;
};
