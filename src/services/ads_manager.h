// The game-facing ad layer: it decides whether an ad may be shown (test mode, the pause after a
// rewarded video), keeps the caller's outcome handlers and hands them back one frame later,
// counts watched ads in the player record and reports every step to analytics.
// Made from "Managers/AdsManager"; kept across scene loads.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/singleton.h"
#include "platform/game_object.h"
#include "services/advertisement_manager.h"

class GameManager;

class AdsManager : public SingletonMonoDontDestroy<AdsManager> {
public:
    // The store page of the game; the app's package identifier is appended.
    static constexpr std::string_view URL_RATE = "https://play.google.com/store/apps/details?id=";
    static constexpr float DELAY_INTERSTITIAL_AFTER_REWARD = 10;  // real seconds

    // The pending outcome handlers of the ad being shown; each runs at most once and all three
    // are cleared after any outcome.
    AdAction finishAds, failedAds, skipAds;
    std::string lastSource;
    engine::RoutineHandle IDelayInterstitialAds;  // the running pause after a rewarded video
    bool CanWatchInterstitialAds = true;
    // Passed to the service on the first frame; the setting "adsTestMode" overrides the template.
    bool testMode = false;

    // What tells the player that no video is ready when one is asked for (the interface sets it).
    static inline std::function<void()> noVideo;

    // A rewarded video is loaded.
    bool HaveAds();
    // HaveAds(); when false, the player is told so through noVideo.
    bool VideoReadyOrSay();
    // Shows a rewarded video for a reward at `location` / `buttonName` (analytics names). On the
    // outcome, a frame later: finished -> finishVideo; closed before the reward -> failedVideo;
    // failed to show -> nothing. skippedVideo is accepted and never run. No video: the player is
    // told so (noVideo), nothing more; an ad already on screen: nothing.
    void ShowRewardVideo(std::string_view location, std::string_view buttonName, AdAction finishVideo,
                         AdAction failedVideo, AdAction skippedVideo = nullptr);
    // Shows an interstitial if the spacing rules allow; whether one is loaded. Counts the
    // interstitial in the record whether or not one is then shown. Refused (false, not
    // counted) in test mode, within 10 s after a finished video and while an ad is on screen.
    bool ShowInterstitialAds(std::string_view location, std::string_view buttonName);
    void RequestInterstitial(std::string_view location, std::string_view buttonName);
    void ShowAppOpenAds();
    // The record's isRate is set and the store page opened.
    void RateApp();
    void LoadBannerAds();
    void DestroyBannerAds();
    // What the app-open unit tells the game.
    void OnOpenAppAdsRequest(std::string_view message);
    void OnOpenAppAdsFill(std::string_view message);
    void OnOpenAppAdsClosed(std::string_view message);
    // The 10- and 20-ads milestones, when the record's ad count is exactly there.
    void TrackingTotalAds();
    void Init();

    // Makes GameManager's ad requests (level completion, interstitial requests) come here.
    void AttachTo(GameManager& gameManager);

    void Awake() override;
    void Start() override;

private:
    enum class Outcome { Finished, Failed, Skipped };
    // A handler for the service: a frame later it runs the matching pending handler once.
    AdAction Relay(Outcome outcome);
    void RestartInterstitialPause();
};
