/*
 * Two named actions lead to a result through the base class, which also takes the actions not
 * known here. The right one swaps both figures first, so the skeletons are already switched on
 * when the win is reported.
 */
#include "puzzles/level12_controller_.h"

#include "puzzles/level_base_fields.h"

namespace {
// A reference left unset is skipped, so the win still goes through.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

void Level12Controller_::ClickTrue() {
    Show(redImpostor, false);
    Show(yellowImpostor, false);
    Show(skeletonRedImpostor, true);
    Show(skeletonYellowImpostor, true);
    ClickCorrect();
}

bool Level12Controller_::Call(const std::string& action, engine::Transform* target) {
    if (action == "ClickTrue") return ClickTrue(), true;
    if (action == "ClickFail") return ClickFail(), true;
    return LevelBaseController::Call(action, target);
}

WH_REGISTER_COMPONENT(Level12Controller_, f) {
    DescribeLevelBase(f);
    f.Field("redImpostor", &Level12Controller_::redImpostor);
    f.Field("skeletonRedImpostor", &Level12Controller_::skeletonRedImpostor);
    f.Field("yellowImpostor", &Level12Controller_::yellowImpostor);
    f.Field("skeletonYellowImpostor", &Level12Controller_::skeletonYellowImpostor);
}
