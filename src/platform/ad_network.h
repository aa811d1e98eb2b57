// Our ad-mediation network: rewarded, interstitial and banner units by identifier, plus the
// app-open unit that a phone's application class would own. Initialise with a callback, then
// load / ask ready / show per unit; listeners hear the unit events (loaded, load failed,
// displayed, display failed, hidden, clicked, revenue paid, reward received).
//
// There is no remote ad server: a full-screen ad is the "test ad" card (ad_network_card.h),
// shown over the game with the game paused under it. How the network behaves is settings, read
// at each load and show, so every path can be exercised:
//   "adNetworkFillRate"          share of loads that fill, 0..1 (default 1), spread evenly
//   "adNetworkLoadDelaySeconds"  real seconds a load takes to answer (default 1)
//   "adNetworkLoadFailCode"      an error code name: every load fails with it (default none)
//   "adNetworkDisplayFailCode"   an error code name: every show fails with it (default none)
//   "adNetworkCountdownSeconds"  how long a card runs before it can be closed (default 5)
//   "adUnitAppOpen"              the app-open unit; empty means there is none
// Every event is raised on the main thread, during a frame, never inside the call that caused it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/world.h"

namespace engine {

class GameObject;
class TestAdCard;

enum class AdFormat { Rewarded, Interstitial, Banner, AppOpen };
std::string_view AdFormatName(AdFormat format);

enum class AdErrorCode {
    Unspecified,
    NoFill,
    NetworkError,
    NetworkTimeout,
    InvalidAdUnit,
    NotInitialized,
    AdNotReady,
    FullscreenAdAlreadyShowing,
};
std::string_view AdErrorCodeName(AdErrorCode code);
// The code of a name (as AdErrorCodeName writes it); nullopt for anything else.
std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name);

struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string placement;
    double revenue = 0;  // what the impression earned, in dollars
};

struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

// The events of the units of one format. Empty entries are skipped.
struct AdUnitListener {
    std::function<void(const AdInfo&)> loaded;
    std::function<void(const std::string& adUnitId, AdErrorCode)> loadFailed;
    std::function<void(const AdInfo&)> displayed;
    std::function<void(const AdInfo&, AdErrorCode)> displayFailed;
    std::function<void(const AdInfo&)> hidden;
    std::function<void(const AdInfo&)> clicked;
    std::function<void(const AdInfo&)> revenuePaid;
    std::function<void(const AdInfo&, const AdReward&)> rewardReceived;
};

// What the app-open unit tells the game as it works on its own: a request made, an ad filled,
// an ad closed. What happens while no one listens is answered later by NeedSendTracking*().
struct AppOpenListener {
    std::function<void()> request;
    std::function<void()> fill;
    std::function<void()> closed;
};

enum class BannerPosition { BottomCenter, TopCenter };

class AdNetwork final : public Subsystem {
public:
    // The current world's network.
    static AdNetwork& Current();

    // The key the network is started with. Kept in memory only; never logged or shown.
    void SetSdkKey(std::string key);
    bool hasSdkKey() const { return !sdkKey_.empty(); }
    // Test mode is written on the card; nothing else changes.
    void SetTestMode(bool on) { testMode_ = on; }
    bool testMode() const { return testMode_; }

    // Starts the network; `done` runs on a later frame once it is ready. Without an SDK key it
    // never becomes ready (logged once). Repeated calls after success run `done` next frame.
    void Initialize(std::function<void()> done);
    bool IsInitialized() const { return initialized_; }

    // Listeners belong to `owner` and are dropped once it is gone.
    uint64_t Subscribe(AdFormat format, Object* owner, AdUnitListener listener);
    void Unsubscribe(uint64_t id);

    // Rewarded and interstitial units. A load while the unit is loading, ready or on screen is
    // ignored. Not initialised or an empty id: load failed on a later frame.
    void LoadAd(AdFormat format, const std::string& adUnitId);
    bool IsAdReady(const std::string& adUnitId) const;
    // Shows the unit's ad over the game. Not ready, or another full-screen ad on screen: display
    // failed on a later frame, and the ad on screen stays alone.
    void ShowAd(const std::string& adUnitId, std::string_view placement = "");

    // Banners: made once (and loaded), then shown and hidden.
    void CreateBanner(const std::string& adUnitId, BannerPosition position, Color background);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool IsBannerVisible(const std::string& adUnitId) const;

    // The app-open unit ("adUnitAppOpen"): it loads by itself once the network is initialised
    // and again after each close.
    void SetAppOpenListener(Object* owner, AppOpenListener listener);
    bool IsAppOpenReady() const;
    // True once for a request (a fill) that happened while no listener heard it.
    bool NeedSendTrackingRequest();
    bool NeedSendTrackingFill();
    void ShowAppOpenAd();

    // The full-screen ad on screen, or nullptr.
    TestAdCard* showingCard() const;
    bool IsShowingFullscreen() const { return showing_.has_value(); }

    void OnPhase(FramePhase phase) override;
    void OnShutdown() override;

    // The card's verdict, called by the card: closed (rewarded or not) or tapped.
    void CardRewarded();
    void CardClosed();
    void CardClicked();

private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        AdFormat format = AdFormat::Interstitial;
        UnitState state = UnitState::Idle;
        double answerAt = 0;                     // real seconds when the load answers
        std::optional<AdErrorCode> loadFailure;  // decided when the load starts
        // Banners.
        bool bannerCreated = false, bannerWanted = false;
        BannerPosition bannerPosition = BannerPosition::BottomCenter;
        Color bannerColor;
        Ref<GameObject> bannerObject;
    };
    struct Listener {
        uint64_t id;
        AdFormat format;
        Ref<Object> owner;
        AdUnitListener events;
    };
    struct Showing {
        std::string adUnitId;
        AdInfo info;
        Ref<GameObject> cardObject;
        float previousTimeScale = 1;
        bool rewarded = false;
    };

    void Post(std::function<void()> event);
    void StartLoad(Unit& unit, const std::string& adUnitId);
    void Answer(Unit& unit, const std::string& adUnitId);
    void FinishShow();
    void StartAppOpenLoad();
    void RefreshBanner(Unit& unit, const std::string& adUnitId);
    // Calls `f` for each live listener of `format`, on a snapshot (handlers may subscribe).
    void ForEachListener(AdFormat format, const std::function<void(const AdUnitListener&)>& f);
    double Now() const;

    std::string sdkKey_;
    bool testMode_ = false;
    bool initialized_ = false, initializing_ = false, warnedNoKey_ = false;
    double initializedAt_ = 0;
    std::vector<std::function<void()>> initCallbacks_;
    std::map<std::string, Unit> units_;
    std::vector<Listener> listeners_;
    uint64_t nextListenerId_ = 1;
    uint64_t loads_ = 0;  // for spreading the fill rate evenly
    std::deque<std::function<void()>> events_;
    std::optional<Showing> showing_;

    std::string appOpenUnitId_;
    Ref<Object> appOpenOwner_;
    AppOpenListener appOpen_;
    bool hasAppOpenListener_ = false;
    bool unheardRequest_ = false, unheardFill_ = false;
    std::optional<double> appOpenRetryAt_;
};

}  // namespace engine
