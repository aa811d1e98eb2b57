// Drag-to-target: once `from` comes within deltaDistance of `to`, the level's ending plays.
#pragma once

#include "puzzles/level_base_controller.h"

class LevelDragOneStep : public LevelBaseController {
public:
    engine::Ref<engine::Transform> from, to;

    // The per-frame rule.
    virtual void CheckDrag();
    // The ending; the frame's is the win. Runs at most once per level.
    virtual void PlayAnimationScript();

    void Update() override { CheckDrag(); }

protected:
    bool played_ = false;
};
