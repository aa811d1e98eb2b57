/*
 * Offers coins for a rewarded video and shows the balance, which comes back to the label through
 * the ChangeGold event that the payout raises, not from the button's own code.
 */
#include "ui/shop_window_controller.h"

#include "core/event_dispatcher.h"
#include "data/utility_game.h"
#include "platform/prefab_fields.h"
#include "services/analytics_names.h"
#include "ui/ui_actions.h"

WH_REGISTER_COMPONENT(ShopWindowController, f) {
    using S = ShopWindowController;
    f.Field("watchButton", &S::watchButton).Field("closeButton", &S::closeButton);
    f.Field("coinText", &S::coinText);
}

void ShopWindowController::Awake() {
    engine::Ref<ShopWindowController> self = this;
    if (watchButton)
        watchButton->onClick.AddListener([self] {
            if (self) self->WatchAds();
        });
    if (closeButton)
        closeButton->onClick.AddListener([self] {
            if (self) self->Close();
        });
    EventDispatcherExtension::RegisterListener(this, EventID::ChangeGold,
                                               [self](engine::Component*, const std::any&) {
                                                   if (self) self->UpdatePoint();
                                               });
}

// Reads the balance at each enabling, as the event only tells of later changes.
void ShopWindowController::OnEnable() {
    UpdatePoint();
}

void ShopWindowController::UpdatePoint() {
    // Without a resource store Gold() gives 0, and that is shown.
    if (coinText) coinText->SetText(UtilityGame::ConvertKMT(float(ui_actions::Gold())));
}

void ShopWindowController::WatchAds() {
    ui_actions::PlayButtonSound();
    ui_actions::ReportClick(QuillmarkButtonName::SHOP_WATCH_ADS_BUTTON);
    // The click is already reported, so presses that find no video count too; VideoReady itself
    // tells the player.
    if (!ui_actions::VideoReady()) return;
    // The reward captures nothing of this window, so paying does not depend on it.
    ui_actions::ShowVideo(QuillmarkPopupName::SHOP, QuillmarkButtonName::SHOP_WATCH_ADS_BUTTON,
                          [] { ui_actions::AddGold(COIN_VIDEO); });
}

void ShopWindowController::Close() {
    ui_actions::PlayButtonSound();
    Hide();
}
