/*
 * Stands in for an ad network inside the game, with test cards and banners as the ads and settings
 * that choose delays, fill rate and failures. A unit goes from idle through loading to ready, and
 * a full-screen one on to showing and back to idle. OnPhase drives this in the Input phase: it
 * answers loads that are due, calling listeners directly, then runs the queue where the other
 * calls post their events. A single full-screen ad can show at a time, kept in showing_, with the
 * time scale at 0 until it closes.
 */
#include "platform/ad_network.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ad_network_card.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace engine {

namespace {

constexpr double kInitSeconds = 0.25;  // how long the network takes to start
// Wait between a failed app-open load and the next try.
constexpr double kAppOpenRetrySeconds = 6;


// Reads a failure to force from the settings; nullopt means none is set. A name that cannot be
// parsed still forces a failure, as Unspecified, so a typing mistake does not quietly turn the
// failure off.
std::optional<AdErrorCode> SettingCode(std::string_view key) {
    std::string text = Settings::GetString(key);
    if (text.empty()) return std::nullopt;
    std::optional<AdErrorCode> code = ParseAdErrorCode(text);
    if (!code) {
        Debug::LogWarning("Ad network: unknown error code in " + std::string(key) + "; using Unspecified");
        return AdErrorCode::Unspecified;
    }
    return code;
}

// An impression's made-up earnings, so revenue events carry something plausible.
double RevenueOf(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return 0.012;
        case AdFormat::Interstitial: return 0.008;
        case AdFormat::AppOpen: return 0.006;
        case AdFormat::Banner: return 0.0005;
    }
    return 0;
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Banner: return "Banner";
        case AdFormat::AppOpen: return "AppOpen";
    }
    return "Unknown";
}

std::string_view AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified: return "Unspecified";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
        case AdErrorCode::InvalidAdUnit: return "InvalidAdUnit";
        case AdErrorCode::NotInitialized: return "NotInitialized";
        case AdErrorCode::AdNotReady: return "AdNotReady";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    }
    return "Unspecified";
}

// Finds the code by comparing with AdErrorCodeName, so the spelling must match exactly, case
// included. The loop relies on these two being the first and last codes: one added outside that
// range would not be found.
std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name) {
    for (int i = int(AdErrorCode::Unspecified); i <= int(AdErrorCode::FullscreenAdAlreadyShowing); ++i)
        if (AdErrorCodeName(AdErrorCode(i)) == name) return AdErrorCode(i);
    return std::nullopt;
}

AdNetwork& AdNetwork::Current() { return World::Current().GetSubsystem<AdNetwork>(); }

// Without a current world the clock reads 0, so Initialize would then set its deadline to 0 +
// 0.25.
double AdNetwork::Now() const {
    return World::HasCurrent() ? World::Current().time().realtimeSinceStartup : 0;
}

void AdNetwork::SetSdkKey(std::string key) { sdkKey_ = std::move(key); }

// Events wait for the queue run at the end of OnPhase, so a caller gets its answer later and not
// from inside its own call.
void AdNetwork::Post(std::function<void()> event) { events_.push_back(std::move(event)); }

// The callback is posted if the network is up, kept if it is starting, and dropped if there is no
// key. After a missing key the game can set one and call again; the error is logged once. Calls
// made during the start share the first call's deadline.
void AdNetwork::Initialize(std::function<void()> done) {
    if (initialized_) {
        if (done) Post(std::move(done));
        return;
    }
    if (sdkKey_.empty()) {
        if (!warnedNoKey_) Debug::LogError("Ad network: no SDK key; ads are off");
        warnedNoKey_ = true;
        return;
    }
    if (done) initCallbacks_.push_back(std::move(done));
    if (initializing_) return;
    initializing_ = true;
    initializedAt_ = Now() + kInitSeconds;
}

// The listener lasts until Unsubscribe is called with the returned id or the owner is gone,
// whichever comes first.
uint64_t AdNetwork::Subscribe(AdFormat format, Object* owner, AdUnitListener listener) {
    listeners_.push_back({nextListenerId_, format, Ref<Object>(owner), std::move(listener)});
    return nextListenerId_++;
}

void AdNetwork::Unsubscribe(uint64_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void AdNetwork::ForEachListener(AdFormat format,
                                const std::function<void(const AdUnitListener&)>& f) {
    // Listeners whose owner is gone are removed here, at the next event of any format.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    // Handlers may subscribe or unsubscribe while this runs, which would upset a loop over the
    // list itself. A listener added during the pass waits for the next event, and one removed
    // during it can still get this one. The owner is tested again in the loop because an earlier
    // handler may have destroyed it.
    std::vector<Listener> snapshot = listeners_;
    for (const Listener& l : snapshot)
        if (l.format == format && l.owner) f(l.events);
}

// ---- rewarded and interstitial units ----

void AdNetwork::LoadAd(AdFormat format, const std::string& adUnitId) {
    // Before initialization the answer is NotInitialized even when the id is empty too.
    if (!initialized_ || adUnitId.empty()) {
        AdErrorCode code = initialized_ ? AdErrorCode::InvalidAdUnit : AdErrorCode::NotInitialized;
        Post([this, format, adUnitId, code] {
            ForEachListener(format, [&](const AdUnitListener& l) {
                if (l.loadFailed) l.loadFailed(adUnitId, code);
            });
        });
        return;
    }
    Unit& unit = units_[adUnitId];
    // A second request while the unit is loading, ready or showing does nothing and gets no
    // callback of its own.
    if (unit.state != UnitState::Idle) return;
    unit.format = format;
    StartLoad(unit, adUnitId);
}

// Decides the outcome now and leaves it in the unit; OnPhase has Answer deliver it once answerAt
// is reached. A setting changed in between affects only later loads.
void AdNetwork::StartLoad(Unit& unit, const std::string& adUnitId) {
    unit.state = UnitState::Loading;
    unit.answerAt = Now() + Settings::GetNumber("adNetworkLoadDelaySeconds", 1.0, 0, 60);
    unit.loadFailure = SettingCode("adNetworkLoadFailCode");
    if (!unit.loadFailure) {
        // Fill exactly `rate` of all loads, evenly: load n fills when floor(n * rate) moves.
        double rate = Settings::GetNumber("adNetworkFillRate", 1.0, 0, 1);
        // The count runs across all units and formats. A load with a forced failure does not
        // advance it.
        uint64_t n = ++loads_;
        // With a rate of 0.25, loads 1 to 3 stay at floor 0 and load 4 reaches 1, so every fourth
        // load fills. The 1e-9 makes up for rounding: 100 * 0.29 comes out just under 29 in a
        // double and would be floored to 28.
        bool fills = std::floor(double(n) * rate + 1e-9) > std::floor(double(n - 1) * rate + 1e-9);
        if (!fills) unit.loadFailure = AdErrorCode::NoFill;
    }
}

void AdNetwork::Answer(Unit& unit, const std::string& adUnitId) {
    AdFormat format = unit.format;
    if (unit.loadFailure) {
        // Idle is set before the listeners run, so a loadFailed handler can call LoadAd again at
        // once; in the Loading state that call would be ignored.
        unit.state = UnitState::Idle;
        AdErrorCode code = *unit.loadFailure;
        if (format == AdFormat::AppOpen) return;  // retried by StartAppOpenLoad's caller
        ForEachListener(format, [&](const AdUnitListener& l) {
            if (l.loadFailed) l.loadFailed(adUnitId, code);
        });
        return;
    }
    unit.state = UnitState::Ready;
    if (format == AdFormat::AppOpen) {
        // With no live listener the fill is kept as a flag for NeedSendTrackingFill. Several
        // missed fills leave a single flag.
        if (hasAppOpenListener_ && appOpenOwner_) {
            if (appOpen_.fill) appOpen_.fill();
        } else {
            unheardFill_ = true;
        }
        return;
    }
    AdInfo info{adUnitId, format, "", 0};
    // The strip is brought up before the listeners hear of the load, so a loaded handler already
    // finds a wanted banner visible.
    if (format == AdFormat::Banner) RefreshBanner(unit, adUnitId);
    ForEachListener(format, [&](const AdUnitListener& l) {
        if (l.loaded) l.loaded(info);
    });
}

bool AdNetwork::IsAdReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.state == UnitState::Ready &&
           it->second.format != AdFormat::Banner;
}

void AdNetwork::ShowAd(const std::string& adUnitId, std::string_view placement) {
    auto it = units_.find(adUnitId);
    // An id that was never loaded has no recorded format, so its AdNotReady goes to the
    // interstitial listeners.
    AdFormat format = it != units_.end() ? it->second.format : AdFormat::Interstitial;
    AdInfo info{adUnitId, format, std::string(placement), RevenueOf(format)};
    auto failDisplay = [this, format, info](AdErrorCode code) {
        Post([this, format, info, code] {
            ForEachListener(format, [&](const AdUnitListener& l) {
                if (l.displayFailed) l.displayFailed(info, code);
            });
        });
    };
    // Tested before readiness: during another ad the caller gets FullscreenAdAlreadyShowing, and
    // an ad that was ready stays ready.
    if (showing_) {
        failDisplay(AdErrorCode::FullscreenAdAlreadyShowing);
        return;
    }
    if (it == units_.end() || it->second.state != UnitState::Ready || format == AdFormat::Banner) {
        failDisplay(AdErrorCode::AdNotReady);
        return;
    }
    Unit& unit = it->second;
    if (std::optional<AdErrorCode> code = SettingCode("adNetworkDisplayFailCode")) {
        unit.state = UnitState::Idle;  // a failed show uses the ad up
        failDisplay(*code);
        return;
    }
    unit.state = UnitState::Showing;
    Showing s;
    s.adUnitId = adUnitId;
    s.info = info;
    // Must be read before the scale is set to 0 below, or FinishShow would restore 0 and the game
    // would stay stopped.
    s.previousTimeScale = Time::timeScale();
    float countdown = float(Settings::GetNumber("adNetworkCountdownSeconds", 5.0, 0.5, 120));
    TestAdCard* card = TestAdCard::Create(*this, format, countdown, testMode_);
    s.cardObject = card->gameObject();
    // The card covers the screen: the game stays on it the frame or two the card's art takes.
    World::Current().GetSubsystem<RenderSystem>().HoldForNewScreen();
    showing_ = std::move(s);
    Time::SetTimeScale(0);  // the game waits under the ad
    // Two passes in one event, so each listener has had displayed before the first revenuePaid
    // goes out.
    Post([this, format, info] {
        ForEachListener(format, [&](const AdUnitListener& l) {
            if (l.displayed) l.displayed(info);
        });
        ForEachListener(format, [&](const AdUnitListener& l) {
            if (l.revenuePaid) l.revenuePaid(info);
        });
    });
}

// Null when no ad shows, and also when the card object is already gone but OnPhase has not yet
// ended the show.
TestAdCard* AdNetwork::showingCard() const {
    if (!showing_) return nullptr;
    GameObject* o = showing_->cardObject.Get();
    return o ? o->GetComponent<TestAdCard>() : nullptr;
}

void AdNetwork::CardRewarded() {
    if (!showing_ || showing_->rewarded) return;
    // Marked before the format test, so repeated calls for one show pay a single reward. Since
    // events keep their order, a reward earned before the close reaches listeners ahead of hidden.
    showing_->rewarded = true;
    AdInfo info = showing_->info;
    if (info.format != AdFormat::Rewarded) return;
    Post([this, info] {
        ForEachListener(AdFormat::Rewarded, [&](const AdUnitListener& l) {
            if (l.rewardReceived) l.rewardReceived(info, AdReward{});
        });
    });
}

void AdNetwork::CardClicked() {
    if (!showing_) return;
    AdInfo info = showing_->info;
    // App-open events go through appOpen_ and not the listener list, so there is nobody to tell
    // here.
    if (info.format == AdFormat::AppOpen) return;
    Post([this, info] {
        ForEachListener(info.format, [&](const AdUnitListener& l) {
            if (l.clicked) l.clicked(info);
        });
    });
}

void AdNetwork::CardClosed() { FinishShow(); }

// Ends a show, whether the card reported its close or OnPhase found the card gone.
void AdNetwork::FinishShow() {
    if (!showing_) return;
    Showing s = std::move(*showing_);
    // Emptied before the card is destroyed, so a second call, even one made during that
    // destruction, returns at once.
    showing_.reset();
    if (GameObject* o = s.cardObject.Get()) Destroy(o);
    // Brings back the scale from before the ad, replacing any value set while it was up.
    if (World::HasCurrent()) Time::SetTimeScale(s.previousTimeScale);
    auto it = units_.find(s.adUnitId);
    // The unit is idle before hidden is posted, so a hidden handler can load the next ad straight
    // away.
    if (it != units_.end()) it->second.state = UnitState::Idle;
    AdInfo info = s.info;
    if (info.format == AdFormat::AppOpen) {
        // The listener hears of the close first, then the next ad starts loading. This unit sends
        // no hidden event.
        Post([this] {
            if (hasAppOpenListener_ && appOpenOwner_ && appOpen_.closed) appOpen_.closed();
            StartAppOpenLoad();
        });
        return;
    }
    Post([this, info] {
        ForEachListener(info.format, [&](const AdUnitListener& l) {
            if (l.hidden) l.hidden(info);
        });
    });
}

// ---- banners ----

void AdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position, Color background) {
    if (!initialized_ || adUnitId.empty()) {
        LoadAd(AdFormat::Banner, adUnitId);  // reports the failure
        return;
    }
    Unit& unit = units_[adUnitId];
    // A repeated call changes nothing, so the first position and colour stay. This holds after a
    // failed load too; LoadAd can then try the unit again.
    if (unit.bannerCreated) return;
    unit.format = AdFormat::Banner;
    unit.bannerCreated = true;
    unit.bannerPosition = position;
    unit.bannerColor = background;
    StartLoad(unit, adUnitId);
}

void AdNetwork::ShowBanner(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    if (it == units_.end() || !it->second.bannerCreated) return;
    // The wish is kept if the load is still running, and Answer then brings the banner up.
    it->second.bannerWanted = true;
    RefreshBanner(it->second, adUnitId);
}

void AdNetwork::HideBanner(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    if (it == units_.end()) return;
    it->second.bannerWanted = false;
    RefreshBanner(it->second, adUnitId);
}

bool AdNetwork::IsBannerVisible(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    if (it == units_.end()) return false;
    GameObject* o = it->second.bannerObject.Get();
    return o && o->activeSelf();
}

// Makes the strip match the unit: visible only when wanted and loaded. The object is built the
// first time it has to be seen and afterwards switched on and off; if it was destroyed elsewhere,
// the next visible refresh builds it again.
void AdNetwork::RefreshBanner(Unit& unit, const std::string& adUnitId) {
    bool visible = unit.bannerWanted && unit.state == UnitState::Ready;
    GameObject* o = unit.bannerObject.Get();
    if (visible && !o) {
        o = GameObject::Create("Test Banner");
        DontDestroyOnLoad(o);
        auto* c = o->AddComponent<Canvas>();
        c->sortingOrder = 19000;  // under full-screen ads, over the game
        GameObject* strip = GameObject::Create("Strip", o->transform());
        auto* rt = strip->AddComponent<RectTransform>();
        // Any other position puts the strip at the top. Both y anchors and the pivot share the
        // value 0 or 1, which holds it against that edge, while the x anchors from 0 to 1 stretch
        // it across the width; 100 is its height.
        bool bottom = unit.bannerPosition == BannerPosition::BottomCenter;
        rt->anchorMin = {0, bottom ? 0.0f : 1.0f};
        rt->anchorMax = {1, bottom ? 0.0f : 1.0f};
        rt->pivot = {0.5f, bottom ? 0.0f : 1.0f};
        rt->sizeDelta = {0, 100};
        auto* bg = strip->AddComponent<Image>();
        bg->color = unit.bannerColor;
        GameObject* label = GameObject::Create("Label", strip->transform());
        auto* t = label->AddComponent<Text>();
        t->text = "Test banner";
        t->fontSize = 30;
        t->alignment = int(TextAnchor::MiddleCenter);
        t->color = Color{1, 1, 1, 1};
        unit.bannerObject = o;
    }
    if (o) o->SetActive(visible);
}

// ---- app-open unit ----

void AdNetwork::SetAppOpenListener(Object* owner, AppOpenListener listener) {
    // There is one app-open listener, and a new one replaces it. Events missed earlier are not
    // replayed; the two NeedSendTracking calls tell of them.
    appOpenOwner_ = owner;
    appOpen_ = std::move(listener);
    hasAppOpenListener_ = true;
}

void AdNetwork::StartAppOpenLoad() {
    if (!initialized_ || appOpenUnitId_.empty()) return;
    Unit& unit = units_[appOpenUnitId_];
    // Start-up, the retry timer and a close all lead here, so a call that finds the unit busy is
    // simply dropped.
    if (unit.state != UnitState::Idle) return;
    unit.format = AdFormat::AppOpen;
    if (hasAppOpenListener_ && appOpenOwner_) {
        if (appOpen_.request) appOpen_.request();
    } else {
        unheardRequest_ = true;
    }
    StartLoad(unit, appOpenUnitId_);
}

bool AdNetwork::IsAppOpenReady() const {
    if (appOpenUnitId_.empty()) return false;
    auto it = units_.find(appOpenUnitId_);
    return it != units_.end() && it->second.state == UnitState::Ready;
}

// Reading clears the flag, so a missed request is reported once.
bool AdNetwork::NeedSendTrackingRequest() { return std::exchange(unheardRequest_, false); }
bool AdNetwork::NeedSendTrackingFill() { return std::exchange(unheardFill_, false); }

void AdNetwork::ShowAppOpenAd() {
    // Unlike ShowAd, a refusal is silent: no displayFailed event is posted.
    if (showing_ || !IsAppOpenReady()) return;
    Unit& unit = units_[appOpenUnitId_];
    unit.state = UnitState::Showing;
    Showing s;
    s.adUnitId = appOpenUnitId_;
    s.info = AdInfo{appOpenUnitId_, AdFormat::AppOpen, "", RevenueOf(AdFormat::AppOpen)};
    s.previousTimeScale = Time::timeScale();
    float countdown = float(Settings::GetNumber("adNetworkCountdownSeconds", 5.0, 0.5, 120));
    s.cardObject = TestAdCard::Create(*this, AdFormat::AppOpen, countdown, testMode_)->gameObject();
    World::Current().GetSubsystem<RenderSystem>().HoldForNewScreen();
    showing_ = std::move(s);
    Time::SetTimeScale(0);
}

// ---- frame ----

void AdNetwork::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    double now = Now();
    // The small margin lets a deadline count as reached when rounding leaves the clock a hair
    // short of it.
    if (initializing_ && now + 1e-9 >= initializedAt_) {
        initializing_ = false;
        initialized_ = true;
        appOpenUnitId_ = Settings::GetString("adUnitAppOpen");
        // Posted ahead of the app-open load and run from the queue below in this same frame, so
        // the game's callbacks come first.
        for (auto& done : std::exchange(initCallbacks_, {})) Post(std::move(done));
        Post([this] { StartAppOpenLoad(); });
    }
    // A card destroyed from outside (not through its buttons) ends the show as a close.
    if (showing_ && !showing_->cardObject) FinishShow();
    // Listeners called by Answer run before the queue is taken below. If a loaded handler calls
    // ShowAd, its displayed event therefore goes out in the same frame.
    for (auto& [id, unit] : units_) {
        if (unit.state != UnitState::Loading || now + 1e-9 < unit.answerAt) continue;
        Answer(unit, id);
        // The app-open unit keeps trying on its own, as a phone's app-open loader does.
        if (unit.format == AdFormat::AppOpen && unit.state == UnitState::Idle)
            appOpenRetryAt_ = now + kAppOpenRetrySeconds;
    }
    // A load that failed at second 10 is tried again at 16. The time is cleared first, so one
    // failure leads to one retry.
    if (appOpenRetryAt_ && now + 1e-9 >= *appOpenRetryAt_) {
        appOpenRetryAt_.reset();
        StartAppOpenLoad();
    }
    // Events raised by handlers run next frame; those queued before now run now.
    std::deque<std::function<void()>> due = std::exchange(events_, {});
    for (auto& e : due) e();
}

// Drops what is pending without delivering it. An ad still up gets no hidden or closed event, and
// the time scale is not restored here.
void AdNetwork::OnShutdown() {
    events_.clear();
    initCallbacks_.clear();
    listeners_.clear();
    showing_.reset();
    hasAppOpenListener_ = false;
    appOpen_ = {};
}

}  // namespace engine
