/*
 * Carries out ad requests on the ad network and turns the network's callbacks into outcome
 * handlers, analytics events and the next load. LoadAds reads the unit ids and, once the network
 * is initialized, subscribes to interstitials and rewarded videos, whose callbacks then keep one
 * loading after another. The close times of ads set the gaps before an interstitial. The flag
 * isReadyToShowOpenAppAds links the show methods with OnApplicationPause, so that coming back from
 * a full-screen ad is not mistaken for the player returning to the app.
 */
#include "services/advertisement_service.h"

#include <string>

#include "core/extensions.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "services/analytics_names.h"
#include "services/base_tracking.h"

WH_REGISTER_COMPONENT(AdvertisementService, f) {}

using E = QuillmarkEventName;

namespace {

void Report(std::string_view event, std::string_view location = "", std::string_view button = "") {
    if (AnalyticsTrackingBase* t = BaseTracking::Events()) t->EventAdsCheck(event, location, button);
}

// Runs a pending handler at most once: it is cleared before it runs.
void RunOnce(AdAction& action) {
    // A moved-from function is left in an unspecified state, so the field is also set to null.
    // With the handler held in f, it can store a new one in the same field while it runs.
    AdAction f = std::move(action);
    action = nullptr;
    if (f) f();
}

std::string CodeText(engine::AdErrorCode code) { return std::string(engine::AdErrorCodeName(code)); }

}  // namespace

engine::DateTime AdvertisementService::Now() const {
    return engine::World::Current().clock().LocalNow();
}

void AdvertisementService::SetTestMode(bool on) {
    // The base keeps the flag that TestMode returns; the network has to be told separately.
    AdvertisementManager::SetTestMode(on);
    engine::AdNetwork::Current().SetTestMode(on);
}

// ---- start ----

void AdvertisementService::LoadAds() {
    // A second run would subscribe again and start the first loads twice.
    if (_isInit) return;
    _isInit = true;
    // The ids must be read before the set-up, which may run within this call and starts loading
    // with them.
    rewardedAdUnitId_ = engine::Settings::GetString("adUnitRewarded");
    interstitialAdUnitId_ = engine::Settings::GetString("adUnitInterstitial");
    bannerAdUnitId_ = engine::Settings::GetString("adUnitBanner");

    engine::AdNetwork& network = engine::AdNetwork::Current();
    engine::Ref<AdvertisementService> self(this);
    auto setUp = [self] {
        if (!self) return;
        self->InitializeInterstitialAds();
        self->InitializeRewardedAds();
    };
    // The set-up runs at once if the network is already up; otherwise it waits as the callback of
    // Initialize, and the key has to be set before that call.
    if (network.IsInitialized()) {
        setUp();
    } else {
        network.SetSdkKey(engine::Settings::GetString("adSdkKey"));
        network.Initialize(setUp);
    }
    // The three times start 86400 seconds in the past, so a minimum gap shorter than a day does
    // not hold back the first ad of a run.
    engine::DateTime dayAgo = Now().AddSeconds(-24.0 * 60 * 60);
    lastTimeCloseReward = lastTimeCloseInter = lastTimeFromMinimize = dayAgo;
    if (needSendTrackingRequest()) {
        Report(E::AD_OAA_ELIGIBLE);
        Report(E::AD_OAA_REQUEST);
    }
}

// ---- rewarded videos ----

void AdvertisementService::InitializeRewardedAds() {
    engine::AdUnitListener l;
    l.displayed = [this](const engine::AdInfo&) {
        // Clears the mark of the previous video; left set, it would keep an early close of this
        // one from counting as skipped.
        _isAdsRewarded = false;
        engine::Debug::Log("Rewarded ad displayed");
        Report(E::AD_RV_IMPRESS, locationReward, buttonNameReward);
    };
    l.rewardReceived = [this](const engine::AdInfo&, const engine::AdReward&) {
        engine::Debug::Log("Rewarded ad received reward");
        // Set before the handler runs, so the close that follows knows the reward was paid and
        // does not run the skip handler.
        _isAdsRewarded = true;
        RunOnce(_finishVideo);
    };
    l.hidden = [this](const engine::AdInfo&) {
        engine::Debug::Log("Rewarded ad dismissed");
        if (!_isAdsRewarded) RunOnce(_skipVideo);
        Report(E::AD_RV_CLOSED, locationReward, buttonNameReward);
        // Starts the gap that ShowInterstitial checks after a video.
        lastTimeCloseReward = Now();
        ReturnFromAd();
        // The video just shown is used up, so the next one is loaded right away.
        LoadRewardedAd();
    };
    l.displayFailed = [this](const engine::AdInfo&, engine::AdErrorCode code) {
        RunOnce(_failVideo);
        engine::Debug::Log("Rewarded ad failed to display with error code: " + CodeText(code));
        LoadRewardedAd();
    };
    l.loaded = [](const engine::AdInfo&) {
        engine::Debug::Log("Rewarded ad loaded");
        Report(E::AD_RV_FILL);
    };
    l.loadFailed = [this](const std::string&, engine::AdErrorCode code) {
        engine::Debug::Log("Rewarded ad failed to load with error code: " + CodeText(code));
        // A load that fails again comes back here, so the tries go on at the same interval until
        // one succeeds.
        Report(E::AD_RETRY, "RewardAds", "");
        // Real time: a paused game (a popup open) must still get its next video.
        Extensions::StartDelayMethodRealTime(this, RETRY_LOAD_SECONDS, [this] { LoadRewardedAd(); });
    };
    l.clicked = [](const engine::AdInfo&) { engine::Debug::Log("Rewarded ad clicked"); };
    l.revenuePaid = [](const engine::AdInfo&) { engine::Debug::Log("Rewarded ad revenue paid"); };
    engine::AdNetwork::Current().Subscribe(engine::AdFormat::Rewarded, this, std::move(l));
    LoadRewardedAd();
}

void AdvertisementService::LoadRewardedAd() {
    // Counts load attempts, so retries are reported as requests too.
    Report(E::AD_RV_REQUEST);
    engine::AdNetwork::Current().LoadAd(engine::AdFormat::Rewarded, rewardedAdUnitId_);
}

bool AdvertisementService::IsReadyVideo() {
    // Until LoadAds has read the id it is empty, and the answer is false without asking the
    // network.
    return !rewardedAdUnitId_.empty() && engine::AdNetwork::Current().IsAdReady(rewardedAdUnitId_);
}

void AdvertisementService::ShowVideo(AdAction finished, AdAction failed, AdAction skipped) {
    // Stored before ShowAd so that a callback arriving during that call already finds its handler.
    _finishVideo = std::move(finished);
    _failVideo = std::move(failed);
    _skipVideo = std::move(skipped);
    if (!IsReadyVideo()) return;
    // The ad may send the app to the background; with the flag down, OnApplicationPause does not
    // take that for the player leaving.
    isReadyToShowOpenAppAds = false;
    engine::AdNetwork::Current().ShowAd(rewardedAdUnitId_, locationReward);
}

// ---- interstitials ----

void AdvertisementService::InitializeInterstitialAds() {
    engine::AdUnitListener l;
    l.loaded = [this](const engine::AdInfo&) {
        Report(E::AD_INTERSTITIAL_FILL, locationInterstitial, buttonNameInterstitial);
        engine::Debug::Log("Interstitial loaded");
    };
    l.displayed = [](const engine::AdInfo&) { engine::Debug::Log("Interstitial Displayed"); };
    l.loadFailed = [this](const std::string&, engine::AdErrorCode code) {
        engine::Debug::Log("Interstitial failed to load with error code: " + CodeText(code));
        Report(E::AD_RETRY, "InterAds", "");
        // The retry goes through RequestInterstitial, which does nothing if an interstitial has
        // become ready in the meantime.
        Extensions::StartDelayMethodRealTime(this, RETRY_LOAD_SECONDS, [this] { RequestInterstitial("", ""); });
    };
    l.displayFailed = [this](const engine::AdInfo&, engine::AdErrorCode code) {
        RunOnce(interFail);
        engine::Debug::Log("Interstitial failed to display with error code: " + CodeText(code));
        RequestInterstitial("", "");
    };
    l.hidden = [this](const engine::AdInfo&) {
        // Starts the gap to the next interstitial.
        lastTimeCloseInter = Now();
        engine::Debug::Log("Interstitial dismissed");
        ReturnFromAd();
        RequestInterstitial("", "");
        Report(E::AD_INTERSTITIAL_CLOSED, locationInterstitial, buttonNameInterstitial);
    };
    // The impression's revenue is the interstitial's success signal.
    l.revenuePaid = [this](const engine::AdInfo&) {
        Report(E::AD_INTERSTITIAL_IMPRESS, locationInterstitial, buttonNameInterstitial);
        RunOnce(interSuccess);
        engine::Debug::Log("Interstitial revenue paid");
    };
    engine::AdNetwork::Current().Subscribe(engine::AdFormat::Interstitial, this, std::move(l));
    RequestInterstitial("", "");
}

void AdvertisementService::RequestInterstitial(std::string_view location, std::string_view buttonName) {
    // Empty names leave the stored ones as they are, so the automatic reloads, which pass "", do
    // not wipe the names that the close and impression reports use.
    if (!location.empty()) locationInterstitial = std::string(location);
    if (!buttonName.empty()) buttonNameInterstitial = std::string(buttonName);
    if (!interstitialAdUnitId_.empty() && engine::AdNetwork::Current().IsAdReady(interstitialAdUnitId_))
        return;
    // Reports the names as passed, not the stored ones, so an automatic reload is sent with empty
    // names.
    Report(E::AD_INTERSTITIAL_REQUEST, location, buttonName);
    LoadInterstitial();
}

void AdvertisementService::LoadInterstitial() {
    engine::AdNetwork::Current().LoadAd(engine::AdFormat::Interstitial, interstitialAdUnitId_);
}

bool AdvertisementService::IsLoadedInterstitial() {
    engine::AdNetwork& network = engine::AdNetwork::Current();
    bool ready = !interstitialAdUnitId_.empty() && network.IsAdReady(interstitialAdUnitId_);
    if (!ready) RequestInterstitial("", "");
    return ready;
}

void AdvertisementService::ShowInterstitial(AdAction success, AdAction failed) {
    engine::Debug::Log("Check show Inter");
    // Both gaps must be over, and a gap exactly equal to its minimum is still refused. This return
    // comes before the handlers are stored, so the earlier ones stay in place.
    if (SecondsSince(lastTimeCloseReward) <= minTimeToShowInterAfterReward ||
        SecondsSince(lastTimeCloseInter) <= minTimeToShowInterAfterInter)
        return;
    interSuccess = std::move(success);
    interFail = std::move(failed);
    if (interstitialAdUnitId_.empty() || !engine::AdNetwork::Current().IsAdReady(interstitialAdUnitId_))
        return;
    engine::Debug::Log("Show Inter");
    // Lowered for the same reason as in ShowVideo: the return from this ad must not bring up an
    // app-open ad.
    isReadyToShowOpenAppAds = false;
    Report(E::AD_INTERSTITIAL_SHOW, locationInterstitial, buttonNameInterstitial);
    engine::AdNetwork::Current().ShowAd(interstitialAdUnitId_, locationInterstitial);
}

// ---- banner ----

void AdvertisementService::InitializeBannerAds() {
    // Keeps one subscription and one banner however often LoadBanner is called.
    if (bannerReady_) return;
    bannerReady_ = true;
    engine::AdUnitListener l;
    l.loaded = [](const engine::AdInfo&) {
        Report(E::AD_BANNER_FILL);
        engine::Debug::Log("Banner ad loaded");
    };
    l.loadFailed = [](const std::string&, engine::AdErrorCode code) {
        engine::Debug::Log("Banner ad failed to load with error code: " + CodeText(code));
    };
    l.clicked = [](const engine::AdInfo&) { engine::Debug::Log("Banner ad clicked"); };
    l.revenuePaid = [](const engine::AdInfo&) { engine::Debug::Log("Banner ad revenue paid"); };
    engine::AdNetwork::Current().Subscribe(engine::AdFormat::Banner, this, std::move(l));
    Report(E::AD_BANNER_REQUEST);
    Report(E::AD_BANNER_ELIGIBLE);
    engine::AdNetwork::Current().CreateBanner(bannerAdUnitId_, engine::BannerPosition::BottomCenter,
                                              engine::Color{0, 0, 0, 1});
}

void AdvertisementService::LoadBanner() {
    InitializeBannerAds();  // no screen shows a banner, so it is set up on first use
    Report(E::AD_BANNER_IMPRESS);
    engine::AdNetwork::Current().ShowBanner(bannerAdUnitId_);
}

void AdvertisementService::DestroyBanner() {
    Report(E::AD_BANNER_CLOSED);
    // The banner is only hidden and bannerReady_ stays set, so a later LoadBanner shows it again
    // without a new set-up.
    engine::AdNetwork::Current().HideBanner(bannerAdUnitId_);
}

// ---- app-open ads ----

bool AdvertisementService::isReadyAppOpenAds() { return engine::AdNetwork::Current().IsAppOpenReady(); }
bool AdvertisementService::needSendTrackingRequest() {
    return engine::AdNetwork::Current().NeedSendTrackingRequest();
}
bool AdvertisementService::needSendTrackingFill() {
    return engine::AdNetwork::Current().NeedSendTrackingFill();
}
void AdvertisementService::showAppOpenAds() { engine::AdNetwork::Current().ShowAppOpenAd(); }

void AdvertisementService::ShowAppOpenAds() {
    if (!isReadyAppOpenAds()) return;
    // The time was taken when the app went to the background, so this measures how long the player
    // was away; a short absence shows nothing.
    if (SecondsSince(lastTimeFromMinimize) <= minTimeToShowOpenAppAds) return;
    if (needSendTrackingFill()) Report(E::AD_OAA_FILL);
    Report(E::AD_OAA_IMPRESS);
    showAppOpenAds();
}

void AdvertisementService::OnApplicationPause(bool paused) {
    // A repeated notice of the same state is ignored, so it can neither move the leaving time nor
    // show a second ad.
    if (paused == inBackground_) return;
    inBackground_ = paused;
    if (paused) {
        // With the flag down the app was left for an ad, and the time of the last real leaving is
        // kept.
        if (isReadyToShowOpenAppAds) lastTimeFromMinimize = Now();
        return;
    }
    // After a video the flag is down, so the first return only raises it. The next time the player
    // leaves, the time is recorded, and the return from that may show an app-open ad.
    if (isReadyToShowOpenAppAds)
        ShowAppOpenAds();
    else
        isReadyToShowOpenAppAds = true;
}

// If the app is still in the background when the ad closes, the flag is left down for
// OnApplicationPause to raise; raising it here would let that same return show an app-open ad.
void AdvertisementService::ReturnFromAd() {
    // A phone leaves the app for the ad's screen and comes back on its close, which arms the
    // app-open ad for the next real return; the desktop card never leaves the app.
    if (!inBackground_ && !isReadyToShowOpenAppAds) isReadyToShowOpenAppAds = true;
}
