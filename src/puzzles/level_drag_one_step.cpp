/*
 * Checks each frame whether from is within deltaDistance of to, and if so starts the ending.
 */
#include "puzzles/level_drag_one_step.h"

#include "house/level_manager.h"
#include "puzzles/level_base_fields.h"

void LevelDragOneStep::CheckDrag() {
    LevelManager* lm = LevelManager::Existing();
    if (played_ || !lm || !lm->isGameplaying) return;
    if (Distance(from.Get(), to.Get()) > deltaDistance) return;
    // Set before the ending runs, since an override may leave isGameplaying on while it waits.
    played_ = true;
    lm->isActionCorrect = true;
    PlayAnimationScript();
}

void LevelDragOneStep::PlayAnimationScript() {
    ClickCorrect();
}

WH_REGISTER_COMPONENT(LevelDragOneStep, f) {
    DescribeLevelBase(f);
    f.Field("from", &LevelDragOneStep::from);
    f.Field("to", &LevelDragOneStep::to);
}
