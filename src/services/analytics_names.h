// The names the analytics reports are built on. Every text here is sent exactly as written.
#pragma once

#include <string_view>

#include "platform/analytics.h"

// Values that name a button in the reports. Passed to the one-argument ButtonClick they become
// part of the event name, so GAMEPLAY_HINT_BUTTON gives "button_click_gameplay_hint_button";
// passed to EventAdsCheck they travel unchanged as the "button_name" parameter. A new text here
// therefore creates a new event name in the first case, but only a new parameter value in the
// second.
struct QuillmarkButtonName {
    static constexpr std::string_view GAMEPLAY_RETRY_BUTTON = "gameplay_retry_button";
    static constexpr std::string_view GAMEPLAY_SKIP_BUTTON = "gameplay_skip_button";
    static constexpr std::string_view GAMEPLAY_HINT_BUTTON = "gameplay_hint_button";
    static constexpr std::string_view GAMEPLAY_COMPLETE_BUTTON = "gameplay_complete_button";
    static constexpr std::string_view SHOP_WATCH_ADS_BUTTON = "shop_watch_ads_button";
    static constexpr std::string_view ENDGAME_WATCH_ADS_BUTTON = "endgame_watch_ads_button";
};

// Short names of places in the game. PopupShow and PopupClose append such a text to their prefix,
// so SHOP would give "popup_show_shop" and "popup_close_shop"; EventAdsCheck would send it whole
// as "location". The values carry no underscore of their own at the front because the prefixes
// already end in one.
struct QuillmarkPopupName {
    static constexpr std::string_view GAME_PLAY = "gameplay";
    static constexpr std::string_view SHOP = "shop";
    static constexpr std::string_view END_GAME = "endgame";
};

// Base of QuillmarkEventName, so the sender reaches these names through the derived struct, as in
// E::AppOpen(). Members in capitals hold the game's own text, while the functions hand out
// whatever name the analytics service defines.
struct BaseEventNames {
    static constexpr std::string_view ID = "id";
    static constexpr std::string_view CATEGORY = "category";
    static constexpr std::string_view NAME = "name";
    // The service's own standard events.
    static constexpr std::string_view AppOpen() {
        // Forwards the service's constant instead of copying its text, so the name follows the
        // platform header. EventAppOpen sends it together with the attribution parameters.
        return engine::Analytics::StandardEvent::kAppOpen;
    }
    static constexpr std::string_view CampaignDetails() {
        // EventCampaignDetails sends this name with the same five attribution parameters that
        // EventAppOpen uses.
        return engine::Analytics::StandardEvent::kCampaignDetails;
    }
    static constexpr std::string_view LevelStart() {
        // Separate from LEVEL_START in the derived struct. EventLevelCheck compares its argument
        // with LEVEL_START, so that constant is the one to pass when a level start has to be
        // counted.
        return engine::Analytics::StandardEvent::kLevelStart;
    }
    static constexpr std::string_view LevelEnd() {
        return engine::Analytics::StandardEvent::kLevelEnd;
    }
    static constexpr std::string_view LevelUp() {
        return engine::Analytics::StandardEvent::kLevelUp;
    }
    static constexpr std::string_view TutorialBegin() {
        return engine::Analytics::StandardEvent::kTutorialBegin;
    }
    static constexpr std::string_view TutorialComplete() {
        return engine::Analytics::StandardEvent::kTutorialComplete;
    }
    static constexpr std::string_view EarnVirtualCurrency() {
        return engine::Analytics::StandardEvent::kEarnVirtualCurrency;
    }
    static constexpr std::string_view SpendVirtualCurrency() {
        return engine::Analytics::StandardEvent::kSpendVirtualCurrency;
    }
    static constexpr std::string_view PostScore() {
        return engine::Analytics::StandardEvent::kPostScore;
    }
    static constexpr std::string_view ScreenView() {
        return engine::Analytics::StandardEvent::kScreenView;
    }
    static constexpr std::string_view SelectContent() {
        return engine::Analytics::StandardEvent::kSelectContent;
    }
    static constexpr std::string_view Share() { return engine::Analytics::StandardEvent::kShare; }
    static constexpr std::string_view UnlockAchievement() {
        return engine::Analytics::StandardEvent::kUnlockAchievement;
    }
};

// Event names of the game on top of the inherited standard ones. C++ tells names apart by case, so
// LEVEL_END and the inherited LevelEnd() live side by side and may hold different texts.
struct QuillmarkEventName : BaseEventNames {
    static constexpr std::string_view TAB_TO_PLAY = "tab_to_play";
    // A prefix for the one-argument ButtonClick, which adds the button name. The overload with a
    // category sends this text as it stands, closing underscore included, and puts category and
    // name into parameters.
    static constexpr std::string_view BUTTON_CLICK = "button_click_";
    static constexpr std::string_view STAGE_START = "stage_start";
    static constexpr std::string_view STAGE_END = "stage_end";
    // UpdateResource sends exactly these letters. Changing even one of them would make the reports
    // see a different event and split its history.
    static constexpr std::string_view UPDATE_RESOURCE = "update_resouce";
    static constexpr std::string_view online_time = "online_time";
    static constexpr std::string_view AdLocSceneLoadData = "scene_load_data";
    static constexpr std::string_view ShowAdsFailed = "show_ads_failed";
    static constexpr std::string_view AdsSkipped = "ads_skipped";
    static constexpr std::string_view NoAds = "no_ads";
    // EventAdsImpression sends this one name for whatever ad type it is given; the type is told
    // apart by the "ad_type" parameter.
    static constexpr std::string_view ADS_IMPRESSION = "ads_impression";
    static constexpr std::string_view SKILL_PICK = "skill_pick";
    // Sent without parameters. AdsComplete10 and AdsComplete20 do no counting themselves, so the
    // caller decides when the moment has come.
    static constexpr std::string_view ADS_COMPLETE_10 = "ads_complete_10";
    static constexpr std::string_view ADS_COMPLETE_20 = "ads_complete_20";
    // The reported text differs from the constant's name: look for "splash_to_home" in the
    // reports. EventSpashLoading sends it with the loading time.
    static constexpr std::string_view SPLASH_LOADING = "splash_to_home";
    static constexpr std::string_view PREPARE_LEVEL = "prepare_level";
    // Prefix that PopupShow completes with the popup's name; POPUP_CLOSE works the same way, so
    // both events of one popup share their ending.
    static constexpr std::string_view POPUP_SHOW = "popup_show_";
    static constexpr std::string_view POPUP_CLOSE = "popup_close_";
    // More than a label: EventLevelCheck compares its event name with this text, and on a match
    // counts the start and restarts the level clock. A caller passing another spelling would still
    // log an event, but nothing would be counted.
    static constexpr std::string_view LEVEL_START = "level_start";
    static constexpr std::string_view LEVEL_END = "level_end";
    // Also compared in EventLevelCheck, where a match may raise the stored best level.
    static constexpr std::string_view LEVEL_WIN = "level_win";
    // Passed to EventLevelCheck, this name matches neither special case, so the event is sent and
    // the stored count, best level and clock stay untouched.
    static constexpr std::string_view LEVEL_LOSE = "level_lose";
    static constexpr std::string_view IN_GAME_ACTION = "ingame_action";
    static constexpr std::string_view IN_GAME_DIE = "ingame_die";
    static constexpr std::string_view PURCHASE_ITEM = "purchase_item";
    static constexpr std::string_view COMPLETE_LV = "complete_lv_";
    // The same text is also a user property in BasePropertyNames. The event carries the segment as
    // a number, whereas the property carries it as text of at least two digits.
    static constexpr std::string_view TEST_SEGMENT = "test_segment";

    // Rewarded video.
    static constexpr std::string_view AD_RV_CLICK = "ad_rv_click";
    // The four ad formats share the endings eligible, request, fill, impress and closed, so
    // reports can line them up step by step. Rewarded video adds click, success, fail and skip;
    // interstitials add show, success and fail. Keep the endings equal when adding a format.
    static constexpr std::string_view AD_RV_SUCCESS = "ad_rv_success";
    static constexpr std::string_view AD_RV_FAIL = "ad_rv_fail";
    static constexpr std::string_view AD_RV_SKIP = "ad_rv_skip";
    static constexpr std::string_view AD_RV_ELIGIBLE = "ad_rv_eligible";
    static constexpr std::string_view AD_RV_REQUEST = "ad_rv_request";
    static constexpr std::string_view AD_RV_FILL = "ad_rv_fill";
    static constexpr std::string_view AD_RV_IMPRESS = "ad_rv_impress";
    static constexpr std::string_view AD_RV_CLOSED = "ad_rv_closed";
    // Interstitial.
    static constexpr std::string_view AD_INTERSTITIAL_SHOW = "ad_interstitial_show";
    static constexpr std::string_view AD_INTERSTITIAL_SUCCESS = "ad_interstitial_success";
    static constexpr std::string_view AD_INTERSTITIAL_FAIL = "ad_interstitial_fail";
    static constexpr std::string_view AD_INTERSTITIAL_ELIGIBLE = "ad_interstitial_eligible";
    static constexpr std::string_view AD_INTERSTITIAL_REQUEST = "ad_interstitial_request";
    static constexpr std::string_view AD_INTERSTITIAL_FILL = "ad_interstitial_fill";
    static constexpr std::string_view AD_INTERSTITIAL_IMPRESS = "ad_interstitial_impress";
    static constexpr std::string_view AD_INTERSTITIAL_CLOSED = "ad_interstitial_closed";
    // Banner.
    static constexpr std::string_view AD_BANNER_ELIGIBLE = "ad_banner_eligible";
    static constexpr std::string_view AD_BANNER_REQUEST = "ad_banner_request";
    static constexpr std::string_view AD_BANNER_FILL = "ad_banner_fill";
    static constexpr std::string_view AD_BANNER_IMPRESS = "ad_banner_impress";
    static constexpr std::string_view AD_BANNER_CLOSED = "ad_banner_closed";
    // App-open.
    static constexpr std::string_view AD_OAA_ELIGIBLE = "ad_oaa_eligible";
    static constexpr std::string_view AD_OAA_REQUEST = "ad_oaa_request";
    static constexpr std::string_view AD_OAA_FILL = "ad_oaa_fill";
    static constexpr std::string_view AD_OAA_IMPRESS = "ad_oaa_impress";
    static constexpr std::string_view AD_OAA_CLOSED = "ad_oaa_closed";
    // A reload after a failed load.
    static constexpr std::string_view AD_RETRY = "ad_retry";
};

// Parameter names under which event values are sent. QuillmarkParamNames derives from this struct,
// which lets the sender write P::CATEGORY for an inherited name and P::LEVEL_ID for one of the
// game's own.
struct BaseParamNames {
    static constexpr std::string_view ID = "id";
    static constexpr std::string_view CATEGORY = "category";
    static constexpr std::string_view NAME = "name";
    static constexpr std::string_view SOURCE_ID = "source_id";
    // QuillmarkParamNames declares RESULT again, and that one hides this one when reached through
    // the derived struct. Both hold the same text, so a change has to be made in both places.
    static constexpr std::string_view RESULT = "result";
    // The service's own standard parameters.
    static constexpr std::string_view Medium() {
        return engine::Analytics::StandardParameter::kMedium;
    }
    static constexpr std::string_view Source() {
        // Used for the source of an install in the attribution events. UpdateResource uses the
        // differently cased SOURCE of the derived struct for where a resource came from.
        return engine::Analytics::StandardParameter::kSource;
    }
    static constexpr std::string_view Campaign() {
        return engine::Analytics::StandardParameter::kCampaign;
    }
    static constexpr std::string_view GroupId() {
        // The service calls this value the ad group; AttributionArgs fills it from
        // AttributionRecord::adGroup.
        return engine::Analytics::StandardParameter::kAdGroupId;
    }
    static constexpr std::string_view CreativeName() {
        return engine::Analytics::StandardParameter::kCreativeName;
    }
    static constexpr std::string_view Content() {
        return engine::Analytics::StandardParameter::kContent;
    }
    static constexpr std::string_view Term() { return engine::Analytics::StandardParameter::kTerm; }
    static constexpr std::string_view Level() {
        return engine::Analytics::StandardParameter::kLevel;
    }
    static constexpr std::string_view LevelName() {
        return engine::Analytics::StandardParameter::kLevelName;
    }
    static constexpr std::string_view Score() {
        return engine::Analytics::StandardParameter::kScore;
    }
    static constexpr std::string_view Success() {
        return engine::Analytics::StandardParameter::kSuccess;
    }
    static constexpr std::string_view Value() {
        return engine::Analytics::StandardParameter::kValue;
    }
    static constexpr std::string_view VirtualCurrencyName() {
        return engine::Analytics::StandardParameter::kVirtualCurrencyName;
    }
    static constexpr std::string_view ItemName() {
        return engine::Analytics::StandardParameter::kItemName;
    }
};

struct QuillmarkParamNames : BaseParamNames {
    static constexpr std::string_view AD_TYPE = "ad_type";
    // EventAdsImpression puts the place of the ad here, while EventAdsCheck uses LOCATION. A
    // report that joins the two events has to read both parameters.
    static constexpr std::string_view AD_LOCATION = "ad_location";
    static constexpr std::string_view STAGE = "stage";
    static constexpr std::string_view ATTACK = "attack";
    static constexpr std::string_view HP = "hp";
    static constexpr std::string_view MOVE_SPEED = "move_speed";
    static constexpr std::string_view ATTACK_SPEED = "attack_speed";
    static constexpr std::string_view CRIT_CHANCE = "crit_chance";
    static constexpr std::string_view CRIT_DAMAGE = "crit_damage";
    // ARTIFACT_1 to ARTIFACT_4 pair up by number with LEVEL_ARTIFACT_1 to LEVEL_ARTIFACT_4.
    // StageArgs relies on that pairing when it sends slot 0 under the names ending in 1.
    static constexpr std::string_view ARTIFACT_1 = "artifact_1";
    static constexpr std::string_view ARTIFACT_2 = "artifact_2";
    static constexpr std::string_view ARTIFACT_3 = "artifact_3";
    static constexpr std::string_view ARTIFACT_4 = "artifact_4";
    static constexpr std::string_view LEVEL_ARTIFACT_1 = "level_artifact_1";
    static constexpr std::string_view LEVEL_ARTIFACT_2 = "level_artifact_2";
    static constexpr std::string_view LEVEL_ARTIFACT_3 = "level_artifact_3";
    static constexpr std::string_view LEVEL_ARTIFACT_4 = "level_artifact_4";
    // StageEnd sends the number 1 for a win and 0 otherwise.
    static constexpr std::string_view WIN = "win";
    static constexpr std::string_view REVIVE = "revive";
    static constexpr std::string_view SKILL = "skill";
    static constexpr std::string_view ITEM_CATEGORY = "item_category";
    static constexpr std::string_view ITEM_NAME = "item_name";
    static constexpr std::string_view SOURCE = "source";
    static constexpr std::string_view VALUE = "value";
    static constexpr std::string_view TYPE = "type";
    static constexpr std::string_view LOADING_TIME = "loading_time";
    // Sent as text through TwoDigits, so level 5 appears as "05" and level 123 as "123". A report
    // filtering on "5" would find nothing.
    static constexpr std::string_view LEVEL_ID = "level_id";
    // Also two-digit text, but its origin depends on the event: level checks and level ends derive
    // it from the stored start count, while the in-game action and death events take it from their
    // caller.
    static constexpr std::string_view LEVEL_RETRY = "level_retry";
    static constexpr std::string_view RESULT = "result";
    static constexpr std::string_view IN_GAME_ACTION_COUNT = "ingame_action_count";
    static constexpr std::string_view IN_GAME_DURATION = "ingame_duration";
    static constexpr std::string_view ACTION_INDEX = "action_index";
    static constexpr std::string_view LOCATION = "location";
    static constexpr std::string_view BUTTON_NAME = "button_name";
    static constexpr std::string_view PURCHASE_ITEM_ID = "purchase_item_id";
    // A plain number; EventPurchaseItem sends no currency beside it.
    static constexpr std::string_view PRICE = "price";
};

// Names of properties attached to the user rather than to one event. SetUserProperty lowers the
// case of a name before sending it, so a capital letter written here would not reach the reports.
struct BasePropertyNames {
    // Set by the game.
    static constexpr std::string_view CREATED_TIMESTAMP = "created_timestamp";
    static constexpr std::string_view RV_WATCHED = "rv_watched";
    static constexpr std::string_view INTER_WATCHED = "inter_watched";
    static constexpr std::string_view TEST_SEGMENT = "test_segment";
    // The same text as the preference key in TrackingPrefKeys, but a different store: this one
    // goes to the analytics service, the other stays on the device.
    static constexpr std::string_view BEST_LEVEL = "best_level";
    static constexpr std::string_view CURRENT_LEVEL_TIME = "current_level_time";
    static constexpr std::string_view GAME_COUNT = "game_count";
    static constexpr std::string_view LOGIN_DAY_COUNT = "login_day_count";
    // Offered but never set by the game.
    static constexpr std::string_view LEVEL = "level";
    // Sent as plain decimal without padding, so 5 coins arrive as "5", whereas the properties that
    // go through TwoDigits would show "05".
    static constexpr std::string_view COIN = "coin";
    static constexpr std::string_view COIN_CONSUMED = "coin_consumed";
    static constexpr std::string_view LEVEL_ID_ORIGIN = "level_id_origin";
    static constexpr std::string_view PLAY_TIME = "play_time";
    // Names nothing sets.
    static constexpr std::string_view SESSION_PLAY = "session_play";
    static constexpr std::string_view MONEY_ACHIEVE_GEM = "money_achieve_gem";
    static constexpr std::string_view MONEY_SPEND_GEM = "money_spend_gem";
    static constexpr std::string_view MONEY_ACHIEVE = "money_achieve_";
    static constexpr std::string_view MONEY_SPEND = "money_spend_";
    static constexpr std::string_view VIP = "vip";
    static constexpr std::string_view STAGE_MAX = "stage_max";
    static constexpr std::string_view STAGE_MAX_NORMAL = "stage_max_normal";
    static constexpr std::string_view STAGE_LAST = "stage_last";
    static constexpr std::string_view HERO_ID = "hero_id";
    static constexpr std::string_view ONLINE_TIME = "online_time";
    static constexpr std::string_view NUMBER_ADS = "number_ads";
    static constexpr std::string_view INTERSTITIAL_ADS = "interstitial_ads";
};

// The preference keys of the level statistics.
struct TrackingPrefKeys {
    // The id is not padded here: level 5 is stored under "count_level_5" although its events say
    // "05". Changing the prefix would leave existing players' counts under the old keys, and every
    // level would start again from zero.
    static constexpr std::string_view COUNT_LEVEL = "count_level_";  // + level id in decimal
    // Holds an integer that reads as 0 while unset. Since only a higher level replaces it, winning
    // level 1 is enough to store the first value.
    static constexpr std::string_view BEST_LEVEL = "best_level";
};
