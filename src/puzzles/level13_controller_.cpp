/*
 * Hands the tapped object on with either verdict; actions not named here fall through to the base
 * class.
 */
#include "puzzles/level13_controller_.h"

#include "puzzles/level_base_fields.h"

bool Level13Controller_::Call(const std::string& action, engine::Transform* target) {
    if (action == "ClickTrue") return ClickTrue(target), true;
    if (action == "ClickFail") return ClickFail(target), true;
    return LevelBaseController::Call(action, target);
}

WH_REGISTER_COMPONENT(Level13Controller_, f) {
    DescribeLevelBase(f);
}
