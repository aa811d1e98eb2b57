// The event sender: every analytics event and user property of the game, with the exact names
// and number formats the reports read. Events logged before the service is ready wait in
// listEventCache and go out, oldest first, the moment it is.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/item_inventory.h"
#include "platform/analytics.h"
#include "platform/date_time.h"
#include "platform/object.h"

namespace engine {
class Component;
}

using AnalyticsParameter = engine::Analytics::Parameter;

// One waiting event, with the time it was logged.
struct AnalyticsTrackingData {
    std::string eventName;
    std::vector<AnalyticsParameter> args;
    engine::DateTime time;
};

// Text, text pairs sent as they come (ad impressions, "tab_to_play").
using AnalyticsCustomParams = std::vector<std::pair<std::string, std::string>>;

// What a fighter brings into a stage ("stage_start", "stage_end", "skill_pick").
struct StageStatistics {
    int stage = 0;
    double attack = 0, hp = 0, moveSpeed = 0, attackSpeed = 0, critChance = 0, critDamage = 0;
    std::string artifacts[4];
    int artifactLevels[4] = {0, 0, 0, 0};
};

// Where an install came from (the service's campaign-details and app-open events).
struct AttributionRecord {
    std::string medium, source, campaign, adGroup, creative;
};

// The integer in decimal with at least two digits: 5 -> "05", 23 -> "23", -1 -> "-01".
std::string TwoDigits(int64_t value);
// Rounded to a whole number (halves to even), then two digits: 4.5 -> "04", 61.7 -> "62".
std::string RoundedTwoDigits(double value);

class AnalyticsTrackingBase {
public:
    // `owner` runs the delayed property calls; events are kept only while `valid` (the game
    // is not running inside the editor).
    AnalyticsTrackingBase(engine::Component* owner, bool valid);
    virtual ~AnalyticsTrackingBase() = default;
    AnalyticsTrackingBase(const AnalyticsTrackingBase&) = delete;
    AnalyticsTrackingBase& operator=(const AnalyticsTrackingBase&) = delete;

    // When the last level start was reported (UTC); when the sender was made at first.
    engine::DateTime current_level_time;

    bool IsReady() const;
    // Any thread: the service can be used. The waiting events are sent before this returns,
    // and an event logged on another thread meanwhile goes after them, never lost or doubled.
    void SetReady();
    // The events still waiting.
    std::vector<AnalyticsTrackingData> listEventCache() const;
    // The user properties still waiting, as name and value in lower case.
    std::vector<std::pair<std::string, std::string>> PendingProperties() const;

    // Infrastructure.
    void LogEvent(std::string_view eventName, std::vector<AnalyticsParameter> args);
    // A frame later the service gets name and value in lower case. Properties set before
    // readiness wait, like events, and go out (after the waiting events) the moment it is.
    void SetUserProperty(std::string_view name, std::string_view property);
    void SetUserId(std::string_view userId);
    void SetCurrentScreen(std::string_view screenName, std::string_view screenClass);
    void SetAnalyticsCollectionEnabled(bool enabled);
    // Sends every waiting event, oldest first (done by SetReady).
    void PushEventCachedToServer();

    // Events the game sends.
    void ButtonClick(std::string_view buttonName);
    void AdsComplete10();
    void AdsComplete20();
    void UpdateResource(std::string_view itemCategory, std::string_view itemName,
                        std::string_view source, int64_t value, TypeActionResources type);
    void EventSpashLoading(double loading_time);
    // "level_start" counts the start in "count_level_<id>" and restarts the level clock;
    // "level_win" keeps the best level. Sends the start count minus one as the retry.
    void EventLevelCheck(std::string_view paramName, int levelID, int levelRetry);
    void EventLevelEnd(int levelID, int levelRetry, std::string_view result);
    void EventAdsCheck(std::string_view paramName, std::string_view location,
                       std::string_view buttonName);
    void EventPurchaseItem(std::string_view purChaseItemId, double price);
    void EventAdsImpression(std::string_view category, std::string_view adsType,
                            std::string_view source, bool isRequestSuccess,
                            const AnalyticsCustomParams& custom);

    // User properties the game sets.
    void SetProperty_CreatedTimestamp(int64_t created_timestamp);
    void SetProperty_RewardAdsWatchCount(int count);
    void SetProperty_InterstitialAdsCount(int count);
    void SetProperty_TestSegment(int value);
    void SetProperty_BestLevel(int value);
    void SetProperty_CurrentLevelTime(double seconds);
    void SetProperty_GameCount(int value);
    void SetProperty_LoginDayCount(int value);

    // Offered, never called by the game.
    void SetProperty_Level(int value);
    void SetProperty_Coin(int64_t value);
    void SetProperty_CoinConsumed(int64_t value);
    void SetProperty_LevelIdOrigin(int value);
    void SetProperty_PlayTime(double seconds);
    void TabToPlay(const AnalyticsCustomParams& custom);
    void ButtonClick(std::string_view buttonCategory, std::string_view buttonName);
    void StageStart(const StageStatistics& stats);
    void StageEnd(const StageStatistics& stats, bool win, int revive);
    void SkillPick(int stage, std::string_view skill);
    void PopupShow(std::string_view popupName);
    void PopupClose(std::string_view popupName);
    void EventInGameAction(int levelID, int levelRetry, double duration, int actionIndex);
    void EventInGameDie(int levelID, int levelRetry, double duration);
    void EventTestSegment(int value);
    void EventPrepareLevel(int levelID);
    void EventCampaignDetails(const AttributionRecord& record);
    void EventAppOpen(const AttributionRecord& record);

private:
    void SendLocked(const AnalyticsTrackingData& data);
    void FlushLocked();
    static engine::DateTime Now();

    engine::Ref<engine::Component> owner_;
    bool valid_;
    mutable std::mutex mutex_;  // readiness and the cache
    bool ready_ = false;
    std::vector<AnalyticsTrackingData> cache_;
    struct PendingProperty {
        std::string name, value;
        engine::DateTime time;
    };
    std::vector<PendingProperty> propertyCache_;
};

// The sender the game uses.
class QuillmarkAnalyticsTracking : public AnalyticsTrackingBase {
public:
    using AnalyticsTrackingBase::AnalyticsTrackingBase;
};
