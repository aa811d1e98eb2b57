// A "+N" label for a reward just paid.
#pragma once

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui.h"

class UIPopupReward : public engine::Component {
public:
    engine::Ref<engine::Text> textNumberReward;

    // "+" followed by the short coin text of `number`.
    void SetNumberReward(int number);
};
