// Soap on the hands: a moment of lather, then the hands come out clean and the viruses are gone.
#pragma once

#include "platform/routine.h"
#include "puzzles/level_drag_one_step.h"

class Level31Controller_ : public LevelDragOneStep {
public:
    static constexpr float LATHER_SECONDS = 0.5f;

    engine::Ref<engine::GameObject> story1, story2, virus, virus2;

    void PlayAnimationScript() override;

private:
    engine::Routine Ending();
};
