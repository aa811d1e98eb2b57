// The standalone rating popup: "rate" opens the store page (and never asks again), "no" just
// closes it.
#pragma once

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/screen_framework.h"
#include "platform/ui.h"

class RatePopup : public engine::UIPanel {
public:
    engine::Ref<engine::Button> nopeBtn, rateBtn;

    void Nope();
    // AdsManager::RateApp (the record's isRate set, the store page opened), then LoadLevel.
    void Rate();
    // The retry count starts again and the popup hides.
    void LoadLevel();

    void Start() override;
};
