// The player record: counters, progress, ad statistics, the test segment and the inventory,
// stored whole as one JSON text (UtilityGame::SaveUserData). GameManager owns the one live
// record; everything else changes it through GameManager and then has it saved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/inventory.h"
#include "data/time_in_game.h"
#include "platform/date_time.h"

class DataCreatePlayer {
public:
    // Members in the order of the stored text.
    int64_t createdTimestamp = 0;             // Unix seconds (UTC) of the first start; set once
    std::optional<TimeInGame> lastTimeLogin;  // server time of the last new-day check
    int interstitialAds = 0;
    int numberAds = 0;     // rewarded videos watched to the end
    int currentLevel = 1;  // story level to play next; 21 once the story is done
    int lastLevel = 1;     // highest story level reached
    int countLevel = 1;    // one more than the levels completed, of every game type
    int gameCount = 0;     // level loads of every game type
    int testSegment = -1;  // -1 until drawn
    int loginDay = 0;
    int levelIdOrigin = 0;
    engine::DateTime dailyTime;  // local midnight of the day the login counter last moved
    bool isRate = false;
    ::Inventory inventoryNew;

    // A new record: dailyTime is the start of today on the device's local clock.
    DataCreatePlayer();

    // Named accessors; the setters marked * also report the value as an analytics property.
    ::Inventory& Inventory() { return inventoryNew; }
    int64_t CreatedTimestamp() const { return createdTimestamp; }
    void SetCreatedTimestamp(int64_t value);  // *
    int NumberAds() const { return numberAds; }
    void SetNumberAds(int value);  // *
    int InterstititialAdsCount() const { return interstitialAds; }
    void SetInterstititialAdsCount(int value);  // *
    int GameCount() const { return gameCount; }
    void SetGameCount(int value);  // *
    int CountLevel() const { return countLevel; }
    void SetCountLevel(int value) { countLevel = value; }
    int LoginDay() const { return loginDay; }
    void SetLoginDay(int value);  // *
    int LevelIdOrigin() const { return levelIdOrigin; }
    void SetLevelIdOrigin(int value) { levelIdOrigin = value; }

    // The stored text: one JSON object, members named and ordered as above.
    std::string ToJson() const;
    // Reads a stored text over a new record. nullopt when the text is not a JSON object; a
    // member missing from it keeps its new-record value, one of the wrong kind too (named in
    // `problems`).
    static std::optional<DataCreatePlayer> FromJson(std::string_view text,
                                                    std::vector<std::string>& problems);
};

// dailyTime's stored form, "yyyy-MM-dd HH:mm:ss" with seven digits of fraction when it has one.
std::string DailyTimeText(engine::DateTime t);
std::optional<engine::DateTime> ParseDailyTime(std::string_view text);
