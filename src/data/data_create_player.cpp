/*
 * Keeps the player record's tracked counters and its JSON form. The setters store a value and then
 * pass it to event tracking, while loading writes the fields directly and so reports nothing
 * through them. Reading starts from a default record and replaces what it can, so one bad field
 * adds a problem without losing the rest. The daily time has its own pair of text functions, which
 * must stay in step with each other.
 */
#include "data/data_create_player.h"

#include <cstdio>

#include "core/game_helper.h"
#include "data/json_fields.h"
#include "platform/clock.h"
#include "platform/world.h"
#include "services/base_tracking.h"

namespace {

// A record can be built before any world exists; the system clock then stands in for the world's.
engine::DateTime LocalNow() {
    if (engine::World::HasCurrent()) return engine::World::Current().clock().LocalNow();
    return engine::MakeSystemClock()->LocalNow();
}

}  // namespace

// FromJson also starts from this constructor, so a record without a readable daily time gets the
// start of the current local day.
DataCreatePlayer::DataCreatePlayer() : dailyTime(GameHelper::StartOfDay(LocalNow())) {}

void DataCreatePlayer::SetCreatedTimestamp(int64_t value) {
    createdTimestamp = value;
    // The value is already stored, so a null receiver costs just the report.
    if (auto* t = BaseTracking::Events()) t->SetProperty_CreatedTimestamp(value);
}

void DataCreatePlayer::SetNumberAds(int value) {
    numberAds = value;
    if (auto* t = BaseTracking::Events()) t->SetProperty_RewardAdsWatchCount(value);
}

void DataCreatePlayer::SetInterstititialAdsCount(int value) {
    interstitialAds = value;
    if (auto* t = BaseTracking::Events()) t->SetProperty_InterstitialAdsCount(value);
}

void DataCreatePlayer::SetGameCount(int value) {
    gameCount = value;
    if (auto* t = BaseTracking::Events()) t->SetProperty_GameCount(value);
}

void DataCreatePlayer::SetLoginDay(int value) {
    loginDay = value;
    if (auto* t = BaseTracking::Events()) t->SetProperty_LoginDayCount(value);
}

std::string DailyTimeText(engine::DateTime t) {
    std::string text = t.ToString();
    // The ticks beyond the whole second go after a dot, padded to seven digits: 50 ticks become
    // ".0000050", and a whole second gets no dot at all. Without the padding the parser would
    // refuse the text.
    if (int64_t fraction = t.ticks % engine::DateTime::kTicksPerSecond) {
        char buf[16];
        std::snprintf(buf, sizeof buf, ".%07lld", (long long)fraction);
        text += buf;
    }
    return text;
}

std::optional<engine::DateTime> ParseDailyTime(std::string_view text) {
    int64_t fraction = 0;
    if (size_t dot = text.find('.'); dot != std::string_view::npos) {
        std::string_view digits = text.substr(dot + 1);
        // Exactly seven digits are required because they are read directly as ticks: ".0000050"
        // gives 50. A shorter ".25" is refused, since it would otherwise count as 25 ticks.
        if (digits.size() != 7) return std::nullopt;
        for (char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            fraction = fraction * 10 + (c - '0');
        }
        text = text.substr(0, dot);
    }
    auto t = engine::DateTime::Parse(text, engine::DateTimeKind::Local);
    if (!t) return std::nullopt;
    // The date parser saw just the part before the dot, so the fraction is added back here,
    // completing the round trip with DailyTimeText.
    t->ticks += fraction;
    return t;
}

std::string DataCreatePlayer::ToJson() const {
    // The ordered type keeps keys in the order they are added below; the plain json type would
    // sort them by name.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["createdTimestamp"] = createdTimestamp;
    if (lastTimeLogin) {
        nlohmann::ordered_json t = nlohmann::ordered_json::object();
        lastTimeLogin->WriteJson(t);
        j["lastTimeLogin"] = std::move(t);
    } else {
        // An unset login is written as null, which FromJson reads back as unset without a problem.
        j["lastTimeLogin"] = nullptr;
    }
    j["interstitialAds"] = interstitialAds;
    j["numberAds"] = numberAds;
    j["currentLevel"] = currentLevel;
    j["lastLevel"] = lastLevel;
    j["countLevel"] = countLevel;
    j["gameCount"] = gameCount;
    j["testSegment"] = testSegment;
    j["loginDay"] = loginDay;
    j["levelIdOrigin"] = levelIdOrigin;
    j["dailyTime"] = DailyTimeText(dailyTime);
    j["isRate"] = isRate;
    nlohmann::ordered_json inventory = nlohmann::ordered_json::object();
    inventoryNew.WriteJson(inventory);
    j["inventoryNew"] = std::move(inventory);
    return j.dump();
}

std::optional<DataCreatePlayer> DataCreatePlayer::FromJson(std::string_view text,
                                                           std::vector<std::string>& problems) {
    // The false argument turns exceptions off, so malformed text comes back as a discarded value
    // to test for.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        problems.push_back("the text is not valid JSON");
        return std::nullopt;
    }
    if (!j.is_object()) {
        problems.push_back("the text is not a JSON object");
        return std::nullopt;
    }
    const std::string where = "record";
    DataCreatePlayer d;
    data_json::Read(j, "createdTimestamp", d.createdTimestamp, problems, where);
    // A missing key and null both leave the login unset silently; any other non-object value is
    // reported.
    if (auto it = j.find("lastTimeLogin"); it != j.end() && !it->is_null()) {
        if (it->is_object()) {
            TimeInGame t;
            t.ReadJson(*it, problems, where + ".lastTimeLogin");
            d.lastTimeLogin = t;
        } else {
            problems.push_back(where + ".lastTimeLogin is not a time");
        }
    }
    data_json::Read(j, "interstitialAds", d.interstitialAds, problems, where);
    data_json::Read(j, "numberAds", d.numberAds, problems, where);
    data_json::Read(j, "currentLevel", d.currentLevel, problems, where);
    data_json::Read(j, "lastLevel", d.lastLevel, problems, where);
    data_json::Read(j, "countLevel", d.countLevel, problems, where);
    data_json::Read(j, "gameCount", d.gameCount, problems, where);
    data_json::Read(j, "testSegment", d.testSegment, problems, where);
    data_json::Read(j, "loginDay", d.loginDay, problems, where);
    data_json::Read(j, "levelIdOrigin", d.levelIdOrigin, problems, where);
    // A missing key is accepted silently, but null is reported here because it is not a string.
    // Either way the constructor's value stays.
    if (auto it = j.find("dailyTime"); it != j.end()) {
        std::optional<engine::DateTime> t;
        if (it->is_string()) t = ParseDailyTime(it->get<std::string>());
        if (t)
            d.dailyTime = *t;
        else
            problems.push_back(where + ".dailyTime is not a date and time");
    }
    data_json::Read(j, "isRate", d.isRate, problems, where);
    // A value of the wrong type leaves the default inventory in place and is reported.
    if (auto it = j.find("inventoryNew"); it != j.end()) {
        if (it->is_object())
            d.inventoryNew.ReadJson(*it, problems, where + ".inventoryNew");
        else
            problems.push_back(where + ".inventoryNew is not an inventory");
    }
    // The record is returned even when fields were refused, so a caller that cares must look at
    // `problems` as well as the result.
    return d;
}
