/*
 * Connects the two buttons of the rating popup to their answers; both go through LoadLevel, so the
 * retry count restarts and the popup hides whichever is pressed.
 */
#include "ui/rate_popup.h"

#include "platform/prefab_fields.h"
#include "services/ads_manager.h"
#include "services/tracking_helper.h"

WH_REGISTER_COMPONENT(RatePopup, f) {
    f.Field("nopeBtn", &RatePopup::nopeBtn).Field("rateBtn", &RatePopup::rateBtn);
}

void RatePopup::Start() {
    // The listeners hold a Ref and test it, so a late click does nothing.
    engine::Ref<RatePopup> self = this;
    if (nopeBtn)
        nopeBtn->onClick.AddListener([self] {
            if (self) self->Nope();
        });
    if (rateBtn)
        rateBtn->onClick.AddListener([self] {
            if (self) self->Rate();
        });
}

void RatePopup::Nope() {
    LoadLevel();
}

void RatePopup::Rate() {
    if (AdsManager* ads = AdsManager::Instance()) ads->RateApp();
    LoadLevel();
}

void RatePopup::LoadLevel() {
    TrackingHelper::countRetry = 0;
    Hide();
}
