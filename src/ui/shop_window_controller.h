// The coin shop: a reward video for 50 coins.
#pragma once

#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/screen_framework.h"
#include "platform/ui.h"

class ShopWindowController : public engine::UIPanel {
public:
    static constexpr int COIN_VIDEO = 50;

    engine::Ref<engine::Button> watchButton, closeButton;
    engine::Ref<engine::Text> coinText;  // the balance, following ChangeGold

    // Sound, click report, then a video that pays 50 coins when it finishes.
    void WatchAds();
    // Sound, then hidden.
    void Close();

    void Awake() override;
    void OnEnable() override;

private:
    void UpdatePoint();
};
