/*
 * Compares two objects' distance every frame while the level is in play; the first time they are
 * close enough it marks the action correct and runs the ending, which wins at once or after a
 * delay.
 */
#include "puzzles/level_drag_one_step.h"

#include "core/extensions.h"
#include "house/level_manager.h"
#include "platform/render.h"
#include "puzzles/level_base_fields.h"

void LevelDragOneStep::CheckDrag() {
    LevelManager* lm = LevelManager::Existing();
    if (played_ || !lm || !lm->isGameplaying) return;
    // A gap exactly equal to deltaDistance counts as reached, and a missing object measures as
    // infinitely far.
    if (Distance(from.Get(), to.Get()) > deltaDistance) return;
    // Set before the ending runs, so later frames cannot start a second win while winDelay runs
    // out.
    played_ = true;
    lm->isActionCorrect = true;
    PlayAnimationScript();
}

void LevelDragOneStep::Start() {
    LevelBaseController::Start();
    auto& render = engine::World::Current().GetSubsystem<engine::RenderSystem>();
    for (auto& o : showOnDone)
        if (engine::GameObject* shown = o.Get()) render.PrepareLater(*shown);
}

void LevelDragOneStep::PlayAnimationScript() {
    for (auto& o : showOnDone)
        if (o) o->SetActive(true);
    if (winDelay <= 0) {
        ClickCorrect();
        return;
    }
    engine::Ref<LevelDragOneStep> self(this);
    Extensions::StartDelayMethod(this, winDelay, [self] {
        if (self) self->ClickCorrect();
    });
}

WH_REGISTER_COMPONENT(LevelDragOneStep, f) {
    DescribeLevelBase(f);
    f.Field("from", &LevelDragOneStep::from);
    f.Field("to", &LevelDragOneStep::to);
    f.Field("showOnDone", &LevelDragOneStep::showOnDone);
    f.Field("winDelay", &LevelDragOneStep::winDelay);
}
