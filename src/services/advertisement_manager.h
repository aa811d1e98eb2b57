// The ad service as the game sees it: an app-wide singleton made from "Managers/
// AdvertisementManager", whose template holds the implementation (AdvertisementService).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/singleton.h"

using AdAction = std::function<void()>;

class AdvertisementManager : public SingletonMonoDontDestroy<AdvertisementManager> {
public:
    // The analytics location and button name of the last request of each kind.
    std::string locationInterstitial, buttonNameInterstitial;
    std::string locationReward, buttonNameReward;
    // Placement names of the ad dashboard; the game does not use them.
    static constexpr std::array<std::string_view, 4> placements = {"rewardedVideo", "ads_endgame",
                                                                   "ads_power_up", "ads_revive"};

    virtual bool TestMode() const { return testMode_; }
    virtual void SetTestMode(bool on) { testMode_ = on; }
    // A rewarded video can be shown at once.
    virtual bool IsReadyVideo() = 0;
    // An interstitial is loaded; asking also requests one when none is.
    virtual bool IsLoadedInterstitial() = 0;

    virtual void Init() = 0;
    // Each handler runs at most once, on the outcome of the video.
    virtual void ShowVideo(AdAction finished, AdAction failed, AdAction skipped) = 0;
    virtual void RequestInterstitial(std::string_view location, std::string_view buttonName) = 0;
    virtual void ShowInterstitial(AdAction success, AdAction failed) = 0;
    // Starts the ad network and the first loads; once per run.
    virtual void LoadAds() = 0;
    virtual void LoadBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void ShowAppOpenAds() = 0;
    virtual bool isReadyAppOpenAds() = 0;
    // A full-screen ad is on screen now.
    virtual bool IsShowingAd() = 0;

protected:
    bool testMode_ = false;
};
