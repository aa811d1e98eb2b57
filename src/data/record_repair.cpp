#include "data/record_repair.h"

#include <algorithm>
#include <cmath>

#include "core/game_helper.h"
#include "data/player_data_prefabs.h"

namespace {

// The chapter after the last of the twenty: the story is done.
constexpr int kStoryDone = 21;

bool DidNotRead(const std::vector<std::string>& problems, const std::string& member) {
    const std::string prefix = "record." + member + " ";
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.rfind(prefix, 0) == 0; });
}

template <class T>
void AtLeast(T& value, T least, const char* name, std::vector<std::string>& repairs) {
    if (value >= least) return;
    repairs.push_back(std::string(name) + " " + std::to_string(value) + " -> " +
                      std::to_string(least));
    value = least;
}

}  // namespace

std::vector<std::string> RepairRecord(DataCreatePlayer& d, const std::vector<std::string>& problems,
                                      const RecordClock& clock) {
    std::vector<std::string> repairs;
    auto note = [&](const std::string& what) { repairs.push_back(what); };

    // The story: the chapter to play next and the highest reached move together (a completed
    // chapter sets the first to one past the second, then the second to the first).
    bool currentRead = !DidNotRead(problems, "currentLevel");
    bool lastRead = !DidNotRead(problems, "lastLevel");
    if (!currentRead && lastRead) {
        note("currentLevel did not read -> " + std::to_string(d.lastLevel) + " (lastLevel)");
        d.currentLevel = d.lastLevel;
    } else if (currentRead && !lastRead) {
        note("lastLevel did not read -> " + std::to_string(d.currentLevel) + " (currentLevel)");
        d.lastLevel = d.currentLevel;
    }
    for (auto [value, name] : {std::pair{&d.currentLevel, "currentLevel"},
                               std::pair{&d.lastLevel, "lastLevel"}}) {
        int fixed = std::clamp(*value, 1, kStoryDone);
        if (fixed != *value)
            note(std::string(name) + " " + std::to_string(*value) + " -> " + std::to_string(fixed));
        *value = fixed;
    }
    if (d.lastLevel != d.currentLevel) {
        // The next chapter is the one to trust: finishing it would otherwise jump past the
        // chapters between them, or bring one back.
        note("lastLevel " + std::to_string(d.lastLevel) + " -> " + std::to_string(d.currentLevel) +
             " (currentLevel)");
        d.lastLevel = d.currentLevel;
    }
    // At least one more than the story chapters completed.
    AtLeast(d.countLevel, d.currentLevel, "countLevel", repairs);
    AtLeast(d.interstitialAds, 0, "interstitialAds", repairs);
    AtLeast(d.numberAds, 0, "numberAds", repairs);
    AtLeast(d.gameCount, 0, "gameCount", repairs);
    AtLeast(d.loginDay, 0, "loginDay", repairs);
    AtLeast(d.testSegment, -1, "testSegment", repairs);
    for (ItemResources& r : d.inventoryNew.resources)
        AtLeast(r.value, int64_t(0), "a resource", repairs);

    // Times: none in the future (a clock that once ran ahead), none on a date that is not one.
    double now = clock.utcNow.ToUnixSeconds();
    if (double(d.createdTimestamp) > now + 60) {
        note("createdTimestamp in the future -> now");
        d.createdTimestamp = int64_t(std::floor(now));
    }
    if (d.lastTimeLogin) {
        const TimeInGame& t = *d.lastTimeLogin;
        auto when = engine::DateTime::FromCivil(t.Year, t.Month, t.Day, t.Hours, t.Minutes,
                                                t.Second, engine::DateTimeKind::Utc);
        // Year 9999 is the new-day check's own "never", left for it.
        if (t.Year != 9999 && (!when || when->SecondsSince(clock.utcNow) > 60)) {
            note(std::string("lastTimeLogin ") + (when ? "in the future" : "not a date") +
                 " -> none");
            d.lastTimeLogin.reset();
        }
    }
    if (d.dailyTime.SecondsSince(clock.localNow) > 60) {
        note("dailyTime in the future -> today");
        d.dailyTime = GameHelper::StartOfDay(clock.localNow);
    }
    return repairs;
}

std::vector<std::string> RepairLevelCounters() {
    std::vector<std::string> repairs;
    // Past the last level these count on (the levels are played again), never below the first.
    if (int vl = PlayerDataPrefabs::VEXALUMO_LEVEL(); vl < 1) {
        repairs.push_back("VEXALUMO_LEVEL " + std::to_string(vl) + " -> 1");
        PlayerDataPrefabs::VEXALUMO_LEVEL(1);
    }
    if (int mm = PlayerDataPrefabs::MARSHMALLOW_LEVEL(); mm < 1) {
        repairs.push_back("MARSHMALLOW_LEVEL " + std::to_string(mm) + " -> 1");
        PlayerDataPrefabs::MARSHMALLOW_LEVEL(1);
    }
    return repairs;
}
