/*
 * Stands between the game and the ad service: it decides whether an ad may show, reports each
 * stage to analytics and keeps the player's ad counts. A show stores its handlers in finishAds,
 * failedAds and skipAds, then gives the service callbacks made by Relay, which run the matching
 * handler a frame later. The three slots are shared by videos and interstitials, so a show is
 * refused while another ad is on screen. A finished video also blocks interstitials for a while.
 * GameManager reaches the interstitial calls through hooks set in AttachTo.
 */
#include "services/ads_manager.h"

#include <string>

#include "core/extensions.h"
#include "core/game_manager.h"
#include "platform/ad_network.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/settings.h"
#include "platform/url.h"
#include "platform/world.h"
#include "services/analytics_names.h"
#include "services/base_tracking.h"

WH_REGISTER_COMPONENT(AdsManager, f) { f.Field("testMode", &AdsManager::testMode); }

using E = QuillmarkEventName;

namespace {

AnalyticsTrackingBase* Events() { return BaseTracking::Events(); }

void Report(std::string_view event, std::string_view location, std::string_view button) {
    if (AnalyticsTrackingBase* t = Events()) t->EventAdsCheck(event, location, button);
}

AdvertisementManager* Service() { return AdvertisementManager::Instance(); }

GameManager* Game() { return GameManager::Instance(); }

}  // namespace

void AdsManager::Awake() {
    // A stored setting wins over the template's testMode, which is only the default.
    testMode = engine::Settings::GetInt("adsTestMode", testMode ? 1 : 0, 0, 1) != 0;
    // The ad network and the game manager may hold these callbacks longer than this component
    // lives, so each checks the reference first.
    engine::Ref<AdsManager> self(this);
    engine::AppOpenListener l;
    l.request = [self] { if (self) self->OnOpenAppAdsRequest(""); };
    l.fill = [self] { if (self) self->OnOpenAppAdsFill(""); };
    l.closed = [self] { if (self) self->OnOpenAppAdsClosed(""); };
    engine::AdNetwork::Current().SetAppOpenListener(this, std::move(l));
    // With no game manager yet, the hooks stay unset until AttachTo is called with one.
    if (GameManager* gm = Game()) AttachTo(*gm);
}

void AdsManager::Start() {
    // Comes after Awake, so the service gets the mode with the stored setting already applied.
    if (AdvertisementManager* s = Service()) s->SetTestMode(testMode);
}

void AdsManager::AttachTo(GameManager& gameManager) {
    engine::Ref<AdsManager> self(this);
    gameManager.hooks.showInterstitial = [self](std::string_view location, std::string_view button) {
        if (self) self->ShowInterstitialAds(location, button);
    };
    // Needs no reference to this manager, as it looks the service up at each call.
    gameManager.hooks.hasInterstitial = [] {
        AdvertisementManager* s = Service();
        return s && s->IsLoadedInterstitial();
    };
    gameManager.hooks.requestInterstitial = [self] {
        if (self) self->RequestInterstitial("", "");
    };
}

bool AdsManager::HaveAds() {
    AdvertisementManager* s = Service();
    return s && s->IsReadyVideo();
}

// Calls noVideo when no video is ready, so the caller only has to stop.
bool AdsManager::VideoReadyOrSay() {
    if (HaveAds()) return true;
    if (noVideo) noVideo();
    return false;
}

// The callback carries just the outcome; the handler is read from its slot when the delay ends.
AdAction AdsManager::Relay(Outcome outcome) {
    engine::Ref<AdsManager> self(this);
    return [self, outcome] {
        if (!self) return;
        // One frame later (the last frame's length), never inside the network's callback.
        Extensions::StartDelayMethod(self.Get(), engine::Time::deltaTime(), [self, outcome] {
            if (!self) return;
            AdAction handler = outcome == Outcome::Finished ? self->finishAds
                               : outcome == Outcome::Failed ? self->failedAds
                                                            : self->skipAds;
            // The handler is copied out and the slots are emptied before it runs. It may then
            // start another ad and store new handlers without losing them, and a second outcome
            // for the same show finds nothing to call.
            self->finishAds = self->failedAds = self->skipAds = nullptr;
            if (handler) handler();
        });
    };
}

void AdsManager::RestartInterstitialPause() {
    CanWatchInterstitialAds = false;
    // A second video within the pause starts it over in full; left running, the older timer would
    // allow interstitials too early.
    if (IDelayInterstitialAds) StopCoroutine(IDelayInterstitialAds);
    engine::Ref<AdsManager> self(this);
    IDelayInterstitialAds = Extensions::StartDelayMethodRealTime(this, DELAY_INTERSTITIAL_AFTER_REWARD, [self] {
        if (!self) return;
        self->CanWatchInterstitialAds = true;
        // Cleared so that a later restart does not try to stop a timer that has already ended.
        self->IDelayInterstitialAds = {};
    });
}

void AdsManager::ShowRewardVideo(std::string_view location, std::string_view buttonName,
                                 AdAction finishVideo, AdAction failedVideo, AdAction skippedVideo) {
    // Copied because the handlers run after this call returns, when the caller's views may no
    // longer be valid.
    std::string loc(location), button(buttonName);
    Report(E::AD_RV_CLICK, loc, button);
    // Passing this check also means the service exists, which the calls below rely on. The click
    // is reported before it, so clicks without a ready video count too.
    if (!VideoReadyOrSay()) return;
    // An ad on screen keeps its own pending handlers: a second show would take them over.
    if (Service()->IsShowingAd()) return;
    engine::Debug::Log("C");
    engine::Ref<AdsManager> self(this);
    // The reward is paid first and does not depend on this manager. finishVideo may destroy it, so
    // the reference is checked again before the pause, the count and the tracking.
    finishAds = [self, loc, button, finishVideo] {
        if (finishVideo) finishVideo();
        if (!self) return;
        self->RestartInterstitialPause();
        if (GameManager* gm = Game()) {
            // Counted and saved before TrackingTotalAds, which reads the new total.
            gm->dataCreatePlayer.SetNumberAds(gm->dataCreatePlayer.NumberAds() + 1);
            gm->SaveDataCreatePlayer();
        }
        self->TrackingTotalAds();
        Report(E::AD_RV_SUCCESS, loc, button);
    };
    skipAds = [loc, button, failedVideo] {
        Report(E::AD_RV_SKIP, loc, button);
        if (failedVideo) failedVideo();
    };
    failedAds = [loc, button] { Report(E::AD_RV_FAIL, loc, button); };
    // Reported once a video is ready and no other ad is showing, so it leaves out clicks that were
    // turned away.
    Report(E::AD_RV_ELIGIBLE, loc, button);
    AdvertisementManager* s = Service();
    s->locationReward = loc;
    s->buttonNameReward = button;
    GameManager* gm = Game();
    if (gm && gm->isTest) {
        // Test mode pays at once and shows nothing.
        if (finishVideo) finishVideo();
        return;
    }
    s->ShowVideo(Relay(Outcome::Finished), Relay(Outcome::Failed), Relay(Outcome::Skipped));
}

bool AdsManager::ShowInterstitialAds(std::string_view location, std::string_view buttonName) {
    GameManager* gm = Game();
    // Interstitials are refused during the pause after a finished video and for a test player.
    if (!CanWatchInterstitialAds || (gm && gm->isTest)) return false;
    AdvertisementManager* s = Service();
    // As in the pause after a video: an ad on screen keeps its handlers (and its reward).
    if (!s || s->IsShowingAd()) return false;
    std::string loc(location), button(buttonName);
    finishAds = [loc, button] { Report(E::AD_INTERSTITIAL_SUCCESS, loc, button); };
    failedAds = [loc, button] { Report(E::AD_INTERSTITIAL_FAIL, loc, button); };
    // Emptied so that a skip handler left by an earlier video cannot answer for this ad.
    skipAds = nullptr;
    // Reported before the service is asked to show, so it also covers attempts the service then
    // holds back.
    Report(E::AD_INTERSTITIAL_ELIGIBLE, loc, button);
    s->locationInterstitial = loc;
    s->buttonNameInterstitial = button;
    s->ShowInterstitial(Relay(Outcome::Finished), Relay(Outcome::Failed));
    // The count, its milestones and the impression are of ads shown: an interstitial held back
    // by spacing or not loaded is not on screen now, and counting it would overstate them.
    if (s->IsShowingAd()) {
        if (gm) {
            gm->dataCreatePlayer.SetInterstititialAdsCount(gm->dataCreatePlayer.InterstititialAdsCount() + 1);
            gm->SaveDataCreatePlayer();
        }
        TrackingTotalAds();
        if (AnalyticsTrackingBase* t = Events()) t->EventAdsImpression("show", "Intersititial", "Battle", true, {});
    }
    return s->IsLoadedInterstitial();
}

void AdsManager::RequestInterstitial(std::string_view location, std::string_view buttonName) {
    if (AdvertisementManager* s = Service()) s->RequestInterstitial(location, buttonName);
}

void AdsManager::ShowAppOpenAds() {
    if (AdvertisementManager* s = Service()) s->ShowAppOpenAds();
}

void AdsManager::RateApp() {
    if (GameManager* gm = Game()) {
        // Marks that the rating page was opened, not that a rating was given, and is saved before
        // the player leaves for that page.
        gm->dataCreatePlayer.isRate = true;
        gm->SaveDataCreatePlayer();
    }
    engine::Url::Open(std::string(URL_RATE) + engine::Application::identifier());
}

void AdsManager::LoadBannerAds() {
    if (AdvertisementManager* s = Service()) s->LoadBanner();
}

void AdsManager::DestroyBannerAds() {
    if (AdvertisementManager* s = Service()) s->DestroyBanner();
}

void AdsManager::OnOpenAppAdsRequest(std::string_view) {
    // The network's single request callback stands for both stages, so both events are sent
    // together.
    Report(E::AD_OAA_ELIGIBLE, "", "");
    Report(E::AD_OAA_REQUEST, "", "");
}

void AdsManager::OnOpenAppAdsFill(std::string_view) { Report(E::AD_OAA_FILL, "", ""); }

void AdsManager::OnOpenAppAdsClosed(std::string_view) { Report(E::AD_OAA_CLOSED, "", ""); }

void AdsManager::TrackingTotalAds() {
    GameManager* gm = Game();
    AnalyticsTrackingBase* t = Events();
    if (!gm || !t) return;
    // Both kinds of ad count together: 6 interstitials and 4 videos make 10. The test for equality
    // works because callers add one ad at a time before calling; a larger step could jump over a
    // milestone.
    int n = gm->dataCreatePlayer.interstitialAds + gm->dataCreatePlayer.numberAds;
    if (n == 10) t->AdsComplete10();
    if (n == 20) t->AdsComplete20();
}

// Asks for an interstitial ahead of time, with no location or button to name yet.
void AdsManager::Init() { RequestInterstitial("", ""); }
