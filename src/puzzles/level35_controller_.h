// A wolf in sheep's clothing: only it eats the meat, and once it has, it is the one to tap.
#pragma once

#include "platform/routine.h"
#include "puzzles/level_base_controller.h"

class Level35Controller_ : public LevelBaseController {
public:
    static constexpr float WIN_DELAY = 0.5f;

    engine::Ref<engine::GameObject> sheepMlem, wolf, meat, fakeSheep;

    void ClickSheepMlem();
    bool Call(const std::string& action, engine::Transform* target) override;
    void Update() override;

private:
    engine::Routine WinSoon();
};
