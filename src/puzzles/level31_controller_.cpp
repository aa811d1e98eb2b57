/*
 * Plays a timed ending for the drag puzzle: PlayAnimationScript swaps story1 for story2 and starts
 * Ending, which waits, swaps them back, hides the viruses and reports the win.
 */
#include "puzzles/level31_controller_.h"

#include "puzzles/level_base_fields.h"

void Level31Controller_::PlayAnimationScript() {
    if (story1) story1->SetActive(false);
    if (story2) story2->SetActive(true);
    // isGameplaying stays on during the wait; played_ in the base class keeps CheckDrag from
    // starting a second ending.
    StartCoroutine(Ending());
}

engine::Routine Level31Controller_::Ending() {
    co_await engine::WaitForSeconds{LATHER_SECONDS};
    if (story1) story1->SetActive(true);
    for (auto* go : {story2.Get(), virus.Get(), virus2.Get()})
        if (go) go->SetActive(false);
    ClickCorrect();
}

WH_REGISTER_COMPONENT(Level31Controller_, f) {
    DescribeLevelBase(f);
    using Drag = engine::Ref<engine::Transform> Level31Controller_::*;
    f.Field("from", static_cast<Drag>(&LevelDragOneStep::from));
    f.Field("to", static_cast<Drag>(&LevelDragOneStep::to));
    f.Field("story1", &Level31Controller_::story1);
    f.Field("story2", &Level31Controller_::story2);
    f.Field("virus", &Level31Controller_::virus);
    f.Field("virus2", &Level31Controller_::virus2);
}
