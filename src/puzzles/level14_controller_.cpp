/*
 * Swaps the figure for its skeleton on the right tap, then lets the base class report the win at
 * the tapped object.
 */
#include "puzzles/level14_controller_.h"

#include "puzzles/level_base_fields.h"

void Level14Controller_::ClickTrue(engine::Transform* target) {
    // Either object may be unset; the win below does not depend on the swap.
    if (redImpostor) redImpostor->SetActive(false);
    if (skeletonRedImpostor) skeletonRedImpostor->SetActive(true);
    ClickCorrect(target);
}

bool Level14Controller_::Call(const std::string& action, engine::Transform* target) {
    if (action == "ClickTrue") return ClickTrue(target), true;
    if (action == "ClickFail") return ClickFail(target), true;
    return LevelBaseController::Call(action, target);
}

WH_REGISTER_COMPONENT(Level14Controller_, f) {
    DescribeLevelBase(f);
    f.Field("redImpostor", &Level14Controller_::redImpostor);
    f.Field("skeletonRedImpostor", &Level14Controller_::skeletonRedImpostor);
}
