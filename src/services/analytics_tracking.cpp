/*
 * Turns game calls into analytics events and user properties and passes them to the engine's
 * analytics service, holding them back until that service is ready. Event methods build a
 * parameter list for LogEvent and property methods format a value for SetUserProperty; both stamp
 * the current time, then queue under the mutex or send. SetReady raises the flag and empties both
 * queues, events first. The level events also keep start counts and the best level in PlayerPrefs,
 * and the level clock in current_level_time links a level's start to its end.
 */
#include "services/analytics_tracking.h"

#include <cmath>
#include <cstdlib>

#include "core/extensions.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "services/analytics_names.h"

using P = QuillmarkParamNames;
using E = QuillmarkEventName;
using Props = BasePropertyNames;

namespace {

// Changes only ASCII letters, whatever the locale; other bytes, such as those of UTF-8 sequences,
// pass through untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// One stored counter per level, with the id unpadded. EventLevelCheck writes it and EventLevelEnd
// reads it, so both must build the key here; a changed format would orphan counts already saved.
std::string CountKey(int levelID) {
    return std::string(TrackingPrefKeys::COUNT_LEVEL) + std::to_string(levelID);
}

// Copies both views into owned strings, because the parameter may sit in the queue long after the
// caller's text is gone.
AnalyticsParameter Text(std::string_view name, std::string_view value) {
    return {std::string(name), std::string(value)};
}

}  // namespace

std::string TwoDigits(int64_t value) {
    // The magnitude of INT64_MIN does not fit in int64, so it is taken as unsigned.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    std::string digits = std::to_string(magnitude);
    // Pads the magnitude before the sign goes on, so the sign does not count as a digit: -1 gives
    // "1", then "01", then "-01". Longer numbers are not cut: 100 stays "100".
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string RoundedTwoDigits(double value) {
    // NaN and the infinities have no integer value and converting them would be undefined, so they
    // are reported as "00".
    if (!std::isfinite(value)) return TwoDigits(0);
    // nearbyint follows the current rounding mode, by default halves to even: 4.5 gives "04" and
    // 5.5 gives "06".
    return TwoDigits(int64_t(std::nearbyint(value)));
}

AnalyticsTrackingBase::AnalyticsTrackingBase(engine::Component* owner, bool valid)
    : current_level_time(Now()), owner_(owner), valid_(valid) {}

// Prefers the world's clock, so that timestamps follow the game's time; the system clock serves
// calls made while no world exists.
engine::DateTime AnalyticsTrackingBase::Now() {
    if (engine::World::HasCurrent()) return engine::World::Current().clock().UtcNow();
    return engine::MakeSystemClock()->UtcNow();
}

bool AnalyticsTrackingBase::IsReady() const {
    std::lock_guard lock(mutex_);
    return ready_;
}

void AnalyticsTrackingBase::SetReady() {
    // One lock covers the flag and the queue, so a LogEvent on another thread either joins the
    // queue before it is sent or is sent after it.
    std::lock_guard lock(mutex_);
    // A repeated call does nothing. Nothing sets the flag back to false, and SetUserProperty
    // relies on that when it sends after releasing the lock.
    if (ready_) return;
    ready_ = true;
    FlushLocked();
}

// Takes the lock itself, so it must not be called with mutex_ held: the mutex is not recursive. It
// neither checks nor changes ready_.
void AnalyticsTrackingBase::PushEventCachedToServer() {
    std::lock_guard lock(mutex_);
    FlushLocked();
}

// The caller must hold mutex_. The service is called under that lock, so a service callback that
// logged through this sender on the same thread would deadlock.
void AnalyticsTrackingBase::FlushLocked() {
    for (const AnalyticsTrackingData& data : cache_) SendLocked(data);
    // Cleared under the same lock as the sending, so a later flush cannot send these events again.
    cache_.clear();
    // Properties keep the time they were set, so the store's history reads as it happened.
    for (const PendingProperty& p : propertyCache_)
        engine::Analytics::Service().SetUserProperty(p.name, p.value, p.time);
    propertyCache_.clear();
}

// Returns a copy without the times, so the result stays valid while other threads add properties
// or a flush empties the queue.
std::vector<std::pair<std::string, std::string>> AnalyticsTrackingBase::PendingProperties() const {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::string>> out;
    for (const PendingProperty& p : propertyCache_) out.emplace_back(p.name, p.value);
    return out;
}

std::vector<AnalyticsTrackingData> AnalyticsTrackingBase::listEventCache() const {
    std::lock_guard lock(mutex_);
    return cache_;
}

// Passes the time of logging, not of sending: an event logged five seconds before readiness still
// carries its own earlier time.
void AnalyticsTrackingBase::SendLocked(const AnalyticsTrackingData& data) {
    engine::Analytics::Service().LogEvent(data.eventName, data.args, data.time);
}

void AnalyticsTrackingBase::LogEvent(std::string_view eventName,
                                     std::vector<AnalyticsParameter> args) {
    // An invalid sender drops the event instead of queueing it; valid_ is fixed at construction,
    // so it could never be sent later.
    if (!valid_) return;
    AnalyticsTrackingData data{std::string(eventName), std::move(args), Now()};
    std::lock_guard lock(mutex_);
    // The test and the queueing share one lock. If the flag were read before locking, SetReady
    // could flush in between and leave this event stranded in the cache.
    if (ready_)
        SendLocked(data);
    else
        cache_.push_back(std::move(data));
}

void AnalyticsTrackingBase::SetUserProperty(std::string_view name, std::string_view property) {
    if (!valid_) return;
    {
        // Before readiness the property waits with the events; it used to be dropped, which
        // lost the segment and the install's first-day properties of every player.
        std::lock_guard lock(mutex_);
        // Waiting properties are not merged: setting one name twice keeps two entries, sent in the
        // order they were set, so the newer value arrives last.
        if (!ready_) {
            propertyCache_.push_back({Lower(name), Lower(property), Now()});
            return;
        }
    }
    // Name, value and time are fixed now, so the frame's delay does not shift the timestamp. The
    // closure holds copies and not this, so it can still run after the sender is gone. When the
    // owner no longer exists, the property is sent at once.
    auto send = [name = Lower(name), value = Lower(property), time = Now()] {
        engine::Analytics::Service().SetUserProperty(name, value, time);
    };
    // While the app shuts down there is no next frame: the quit's own level time goes now.
    if (engine::Component* owner = owner_.Get(); owner && !engine::Application::isQuitting())
        Extensions::StartDelayMethod(owner, 0, send);
    else
        send();
}

void AnalyticsTrackingBase::SetUserId(std::string_view userId) {
    // Unlike events and properties, a user id is not queued: one given before readiness is
    // dropped, so the caller has to set it afterwards.
    if (!valid_ || !IsReady()) return;
    engine::Analytics::Service().SetUserId(userId, Now());
}

void AnalyticsTrackingBase::SetCurrentScreen(std::string_view screenName,
                                             std::string_view screenClass) {
    engine::Analytics::Service().SetCurrentScreen(screenName, screenClass, Now());
}

void AnalyticsTrackingBase::SetAnalyticsCollectionEnabled(bool enabled) {
    // Does not wait for readiness; BaseTracking::Init calls it before the dependency check is
    // requested.
    engine::Analytics::Service().SetAnalyticsCollectionEnabled(enabled);
}

// ---- events ----

void AnalyticsTrackingBase::ButtonClick(std::string_view buttonName) {
    // The button name becomes part of the event name, so each button reports its own event without
    // parameters. The overload with a category keeps one event name and sends both texts as
    // parameters.
    LogEvent(std::string(E::BUTTON_CLICK) + std::string(buttonName), {});
}

void AnalyticsTrackingBase::AdsComplete10() {
    LogEvent(E::ADS_COMPLETE_10, {});
}
void AnalyticsTrackingBase::AdsComplete20() {
    LogEvent(E::ADS_COMPLETE_20, {});
}

void AnalyticsTrackingBase::UpdateResource(std::string_view itemCategory, std::string_view itemName,
                                           std::string_view source, int64_t value,
                                           TypeActionResources type) {
    // The amount stays a number, while the action type travels as its text name.
    LogEvent(E::UPDATE_RESOURCE, {Text(P::ITEM_CATEGORY, itemCategory),
                                  Text(P::ITEM_NAME, itemName),
                                  Text(P::SOURCE, source),
                                  {std::string(P::VALUE), value},
                                  Text(P::TYPE, TypeActionResourcesName(type))});
}

void AnalyticsTrackingBase::EventSpashLoading(double loading_time) {
    LogEvent(E::SPLASH_LOADING, {{std::string(P::LOADING_TIME), loading_time}});
}

// The retry sent comes from the stored start count. First start of a level: 0 is read, 1 is stored
// and "00" is sent. Second start: 2 is stored and "01" is sent; a win after it reads 2 and also
// sends "01".
void AnalyticsTrackingBase::EventLevelCheck(std::string_view paramName, int levelID,
                                            int levelRetry) {
    std::string key = CountKey(levelID);
    int c = engine::PlayerPrefs::GetInt(key, 0);
    if (paramName == E::LEVEL_START) {
        ++c;
        engine::PlayerPrefs::SetInt(key, c);
        // EventLevelEnd measures from this moment, so a level's start must be reported before its
        // end.
        current_level_time = Now();
    }
    // The best level only rises: with 5 stored, winning level 3 changes nothing, while winning
    // level 6 stores 6 and sends the property as "06".
    if (paramName == E::LEVEL_WIN &&
        engine::PlayerPrefs::GetInt(TrackingPrefKeys::BEST_LEVEL, 0) < levelID) {
        engine::PlayerPrefs::SetInt(TrackingPrefKeys::BEST_LEVEL, levelID);
        SetProperty_BestLevel(levelID);
    }
    LogEvent(paramName,
             {Text(P::LEVEL_ID, TwoDigits(levelID)), Text(P::LEVEL_RETRY, TwoDigits(c - 1))});
}

void AnalyticsTrackingBase::EventLevelEnd(int levelID, int levelRetry, std::string_view result) {
    // Whole seconds since the last reported start, so 61.7 is sent as "62". If no start was
    // reported, the time counts from the sender's construction.
    SetProperty_CurrentLevelTime(Now().SecondsSince(current_level_time));
    int c = engine::PlayerPrefs::GetInt(CountKey(levelID), 0);
    LogEvent(E::LEVEL_END, {Text(P::LEVEL_ID, TwoDigits(levelID)),
                            Text(P::LEVEL_RETRY, TwoDigits(c)), Text(P::RESULT, result)});
}

void AnalyticsTrackingBase::EventAdsCheck(std::string_view paramName, std::string_view location,
                                          std::string_view buttonName) {
    LogEvent(paramName, {Text(P::LOCATION, location), Text(P::BUTTON_NAME, buttonName)});
}

void AnalyticsTrackingBase::EventPurchaseItem(std::string_view purChaseItemId, double price) {
    LogEvent(E::PURCHASE_ITEM,
             {Text(P::PURCHASE_ITEM_ID, purChaseItemId), {std::string(P::PRICE), price}});
}

void AnalyticsTrackingBase::EventAdsImpression(std::string_view category, std::string_view adsType,
                                               std::string_view source, bool isRequestSuccess,
                                               const AnalyticsCustomParams& custom) {
    std::vector<AnalyticsParameter> args{Text(P::AD_TYPE, adsType), Text(P::AD_LOCATION, source)};
    // Custom pairs follow the two fixed parameters in the caller's order, with no check for
    // repeated names.
    for (auto& [name, value] : custom) args.push_back(Text(name, value));
    LogEvent(E::ADS_IMPRESSION, std::move(args));
}

// ---- user properties ----

void AnalyticsTrackingBase::SetProperty_CreatedTimestamp(int64_t created_timestamp) {
    SetUserProperty(Props::CREATED_TIMESTAMP, std::to_string(created_timestamp));
}
void AnalyticsTrackingBase::SetProperty_RewardAdsWatchCount(int count) {
    // Counts are padded text, so 7 is sent as "07".
    SetUserProperty(Props::RV_WATCHED, TwoDigits(count));
}
void AnalyticsTrackingBase::SetProperty_InterstitialAdsCount(int count) {
    SetUserProperty(Props::INTER_WATCHED, TwoDigits(count));
}
void AnalyticsTrackingBase::SetProperty_TestSegment(int value) {
    SetUserProperty(Props::TEST_SEGMENT, TwoDigits(value));
}
void AnalyticsTrackingBase::SetProperty_BestLevel(int value) {
    SetUserProperty(Props::BEST_LEVEL, TwoDigits(value));
}
void AnalyticsTrackingBase::SetProperty_CurrentLevelTime(double seconds) {
    SetUserProperty(Props::CURRENT_LEVEL_TIME, RoundedTwoDigits(seconds));
}
void AnalyticsTrackingBase::SetProperty_GameCount(int value) {
    SetUserProperty(Props::GAME_COUNT, TwoDigits(value));
}
void AnalyticsTrackingBase::SetProperty_LoginDayCount(int value) {
    SetUserProperty(Props::LOGIN_DAY_COUNT, TwoDigits(value));
}
void AnalyticsTrackingBase::SetProperty_Level(int value) {
    // Plain decimal without padding: 7 is sent as "7", where the best level would be "07".
    SetUserProperty(Props::LEVEL, std::to_string(value));
}
void AnalyticsTrackingBase::SetProperty_Coin(int64_t value) {
    SetUserProperty(Props::COIN, std::to_string(value));
}
void AnalyticsTrackingBase::SetProperty_CoinConsumed(int64_t value) {
    SetUserProperty(Props::COIN_CONSUMED, std::to_string(value));
}
void AnalyticsTrackingBase::SetProperty_LevelIdOrigin(int value) {
    SetUserProperty(Props::LEVEL_ID_ORIGIN, std::to_string(value));
}
void AnalyticsTrackingBase::SetProperty_PlayTime(double seconds) {
    SetUserProperty(Props::PLAY_TIME, RoundedTwoDigits(seconds));
}

// ---- offered, not called by the game ----

void AnalyticsTrackingBase::TabToPlay(const AnalyticsCustomParams& custom) {
    std::vector<AnalyticsParameter> args;
    for (auto& [name, value] : custom) args.push_back(Text(name, value));
    LogEvent(E::TAB_TO_PLAY, std::move(args));
}

void AnalyticsTrackingBase::ButtonClick(std::string_view buttonCategory,
                                        std::string_view buttonName) {
    LogEvent(E::BUTTON_CLICK, {Text(P::CATEGORY, buttonCategory), Text(P::NAME, buttonName)});
}

namespace {
// Shared by StageStart and StageEnd so that both events describe the fighter with the same
// parameters.
std::vector<AnalyticsParameter> StageArgs(const StageStatistics& s) {
    std::vector<AnalyticsParameter> args{
        {std::string(P::STAGE), s.stage},
        {std::string(P::ATTACK), s.attack},
        {std::string(P::HP), s.hp},
        {std::string(P::MOVE_SPEED), s.moveSpeed},
        {std::string(P::ATTACK_SPEED), s.attackSpeed},
        {std::string(P::CRIT_CHANCE), s.critChance},
        {std::string(P::CRIT_DAMAGE), s.critDamage},
    };
    const std::string_view artifact[4] = {P::ARTIFACT_1, P::ARTIFACT_2, P::ARTIFACT_3,
                                          P::ARTIFACT_4};
    const std::string_view level[4] = {P::LEVEL_ARTIFACT_1, P::LEVEL_ARTIFACT_2,
                                       P::LEVEL_ARTIFACT_3, P::LEVEL_ARTIFACT_4};
    // The name arrays run parallel to the record's arrays, so index i must mean the same slot in
    // all four. Unfilled slots are sent too, as empty text and level 0, giving 7 + 4 * 2 = 15
    // parameters.
    for (int i = 0; i < 4; ++i) {
        args.push_back(Text(artifact[i], s.artifacts[i]));
        args.push_back({std::string(level[i]), s.artifactLevels[i]});
    }
    return args;
}
}  // namespace

void AnalyticsTrackingBase::StageStart(const StageStatistics& stats) {
    LogEvent(E::STAGE_START, StageArgs(stats));
}

void AnalyticsTrackingBase::StageEnd(const StageStatistics& stats, bool win, int revive) {
    auto args = StageArgs(stats);
    // The result is sent as the integer 1 or 0, after the shared stage parameters.
    args.push_back({std::string(P::WIN), int64_t(win ? 1 : 0)});
    args.push_back({std::string(P::REVIVE), revive});
    LogEvent(E::STAGE_END, std::move(args));
}

void AnalyticsTrackingBase::SkillPick(int stage, std::string_view skill) {
    LogEvent(E::SKILL_PICK, {{std::string(P::STAGE), stage}, Text(P::SKILL, skill)});
}

void AnalyticsTrackingBase::PopupShow(std::string_view popupName) {
    LogEvent(std::string(E::POPUP_SHOW) + std::string(popupName), {});
}

void AnalyticsTrackingBase::PopupClose(std::string_view popupName) {
    LogEvent(std::string(E::POPUP_CLOSE) + std::string(popupName), {});
}

// The retry here is the caller's own figure; the stored start count is not consulted.
void AnalyticsTrackingBase::EventInGameAction(int levelID, int levelRetry, double duration,
                                              int actionIndex) {
    LogEvent(E::IN_GAME_ACTION, {Text(P::LEVEL_ID, TwoDigits(levelID)),
                                 Text(P::LEVEL_RETRY, TwoDigits(levelRetry)),
                                 {std::string(P::IN_GAME_DURATION), duration},
                                 {std::string(P::ACTION_INDEX), actionIndex}});
}

void AnalyticsTrackingBase::EventInGameDie(int levelID, int levelRetry, double duration) {
    LogEvent(E::IN_GAME_DIE, {Text(P::LEVEL_ID, TwoDigits(levelID)),
                              Text(P::LEVEL_RETRY, TwoDigits(levelRetry)),
                              {std::string(P::IN_GAME_DURATION), duration}});
}

void AnalyticsTrackingBase::EventTestSegment(int value) {
    // Sent as a number, whereas SetProperty_TestSegment sends the segment as padded text.
    LogEvent(E::TEST_SEGMENT, {{std::string(P::VALUE), value}});
}

void AnalyticsTrackingBase::EventPrepareLevel(int levelID) {
    LogEvent(E::PREPARE_LEVEL, {Text(P::LEVEL_ID, TwoDigits(levelID))});
}

namespace {
// Gives both attribution events the same five parameters; empty fields are sent as empty text, not
// left out.
std::vector<AnalyticsParameter> AttributionArgs(const AttributionRecord& r) {
    return {Text(P::Medium(), r.medium), Text(P::Source(), r.source),
            Text(P::Campaign(), r.campaign), Text(P::GroupId(), r.adGroup),
            Text(P::CreativeName(), r.creative)};
}
}  // namespace

void AnalyticsTrackingBase::EventCampaignDetails(const AttributionRecord& record) {
    LogEvent(E::CampaignDetails(), AttributionArgs(record));
}

void AnalyticsTrackingBase::EventAppOpen(const AttributionRecord& record) {
    LogEvent(E::AppOpen(), AttributionArgs(record));
}
