/*
 * One action switches five objects from the day scene to the midnight scene and gives no result
 * itself. Every other action goes to the base class.
 */
#include "puzzles/level15_controller_.h"

#include "puzzles/level_base_fields.h"

// Each object gets a fixed state and not a toggle, so tapping the clock again changes nothing.
void Level15Controller_::ClickClock() {
    for (auto* go : {clockNormal.Get(), princess.Get()})
        if (go) go->SetActive(false);
    for (auto* go : {clockMidnight.Get(), layerDark.Get(), cinderella.Get()})
        if (go) go->SetActive(true);
}

bool Level15Controller_::Call(const std::string& action, engine::Transform* target) {
    if (action == "ClickClock") return ClickClock(), true;
    return LevelBaseController::Call(action, target);
}

WH_REGISTER_COMPONENT(Level15Controller_, f) {
    DescribeLevelBase(f);
    f.Field("clockNormal", &Level15Controller_::clockNormal);
    f.Field("clockMidnight", &Level15Controller_::clockMidnight);
    f.Field("layerDark", &Level15Controller_::layerDark);
    f.Field("cinderella", &Level15Controller_::cinderella);
    f.Field("princess", &Level15Controller_::princess);
}
