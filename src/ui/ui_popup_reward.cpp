/*
 * Writes a reward's amount, shortened and with a plus sign, into the label if one is bound.
 */
#include "ui/ui_popup_reward.h"

#include "data/utility_game.h"
#include "platform/prefab_fields.h"

WH_REGISTER_COMPONENT(UIPopupReward, f) {
    f.Field("textNumberReward", &UIPopupReward::textNumberReward);
}

void UIPopupReward::SetNumberReward(int number) {
    if (textNumberReward) textNumberReward->SetText("+" + UtilityGame::ConvertKMT(float(number)));
}
