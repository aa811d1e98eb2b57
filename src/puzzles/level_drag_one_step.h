// Drag-to-target: once `from` comes within deltaDistance of `to`, the level's ending plays.
// The plain ending shows `showOnDone` (a lamp that lights, say) and wins `winDelay` seconds later.
#pragma once

#include <vector>

#include "puzzles/level_base_controller.h"

class LevelDragOneStep : public LevelBaseController {
public:
    engine::Ref<engine::Transform> from, to;
    std::vector<engine::Ref<engine::GameObject>> showOnDone;
    float winDelay = 0;  // seconds of game time between the show and the win

    // The per-frame rule.
    virtual void CheckDrag();
    // The ending; the frame's is the win. Runs at most once per level.
    virtual void PlayAnimationScript();

    void Update() override { CheckDrag(); }
    // The art of what the ending shows is made ahead while the level is played.
    void Start() override;

protected:
    bool played_ = false;
};
