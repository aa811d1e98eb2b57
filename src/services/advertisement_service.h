// The ad service on our ad network: it keeps the spacing between ads, retries failed loads,
// translates the network's events into the game's outcome handlers and analytics, and runs the
// app-open ads (the network's app-open unit stands in for a phone's application class).
// The SDK key and the ad-unit identifiers are the settings "adSdkKey", "adUnitRewarded",
// "adUnitInterstitial" and "adUnitBanner"; they are never logged.
#pragma once

#include <string>

#include "platform/ad_network.h"
#include "platform/app_pause.h"
#include "platform/date_time.h"
#include "services/advertisement_manager.h"

class AdvertisementService : public AdvertisementManager, public engine::ApplicationPauseHandler {
public:
    static constexpr float minTimeToShowOpenAppAds = 10;
    static constexpr float minTimeToShowInterAfterInter = 10;
    static constexpr float minTimeToShowInterAfterReward = 10;
    static constexpr float RETRY_LOAD_SECONDS = 6;

    AdAction _finishVideo, _skipVideo, _failVideo;
    AdAction interSuccess, interFail;
    engine::DateTime lastTimeCloseReward, lastTimeCloseInter, lastTimeFromMinimize;  // local
    bool isReadyToShowOpenAppAds = false;
    bool _isInit = false;
    bool _isAdsRewarded = false;

    void SetTestMode(bool on) override;
    bool IsReadyVideo() override;
    bool IsLoadedInterstitial() override;

    void Init() override {}
    void ShowVideo(AdAction finished, AdAction failed, AdAction skipped) override;
    void RequestInterstitial(std::string_view location, std::string_view buttonName) override;
    void ShowInterstitial(AdAction success, AdAction failed) override;
    void LoadAds() override;
    void LoadBanner() override;
    void DestroyBanner() override;
    void ShowAppOpenAds() override;
    bool isReadyAppOpenAds() override;
    bool IsShowingAd() override { return engine::AdNetwork::Current().IsShowingFullscreen(); }

    // The app going to the background (true) or coming back (false).
    void OnApplicationPause(bool paused) override;

private:
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadRewardedAd();
    void LoadInterstitial();
    // A full-screen ad was closed: on a phone the app comes back from the ad's screen here.
    void ReturnFromAd();
    engine::DateTime Now() const;
    double SecondsSince(const engine::DateTime& t) const { return Now().SecondsSince(t); }

    // The phone's application class: on the desktop the network's app-open unit.
    bool needSendTrackingRequest();
    bool needSendTrackingFill();
    void showAppOpenAds();

    std::string rewardedAdUnitId_, interstitialAdUnitId_, bannerAdUnitId_;
    bool bannerReady_ = false;
    bool inBackground_ = false;
};
