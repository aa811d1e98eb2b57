/*
 * Reads the player record from its preference text and writes it back under the same key. Loading
 * parses, sets the raw text aside if anything failed to read, then repairs; RepairRecord needs the
 * parse problems to tell an unread member from a real value.
 */
#include "data/utility_game.h"

#include "data/record_repair.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/world.h"
#include "platform/prefs.h"

namespace UtilityGame {

namespace {

// Keeps an unreadable stored text where nothing overwrites it, on disk before the game goes on.
void KeepUnreadable(const std::string& text, const std::vector<std::string>& problems) {
    std::string key(kDataCreatePlayerBackupKey);
    // Stops at the first free key, so earlier copies stay: with the plain key and "_2" taken, the
    // text goes under "_3".
    for (int n = 2; engine::PlayerPrefs::HasKey(key); ++n)
        key = std::string(kDataCreatePlayerBackupKey) + "_" + std::to_string(n);
    engine::PlayerPrefs::SetString(key, text);
    bool kept = engine::PlayerPrefs::Save();
    std::string why;
    for (const std::string& p : problems) why += (why.empty() ? "" : "; ") + p;
    engine::Debug::LogError("The saved player record could not be read (" + why + "); " +
                            "it is kept under \"" + key + "\"" +
                            (kept ? "." : ", on disk with the next save."));
}

}  // namespace

DataCreatePlayer LoadDataCreatePlayer(bool& newData) {
    std::string text = engine::PlayerPrefs::GetString(kDataCreatePlayerKey, "");
    if (text.empty()) {
        newData = true;
        return DataCreatePlayer();
    }
    std::vector<std::string> problems;
    std::optional<DataCreatePlayer> record = DataCreatePlayer::FromJson(text, problems);
    // Comes before the check for a missing record, so a text with only some bad members is kept
    // too, before SaveUserData replaces it.
    if (!problems.empty()) KeepUnreadable(text, problems);
    if (!record) {
        engine::Debug::LogError("Starting with a new player record.");
        newData = true;
        return DataCreatePlayer();
    }
    newData = false;
    RecordClock clock;
    if (engine::World::HasCurrent()) {
        clock = {engine::World::Current().clock().UtcNow(), engine::World::Current().clock().LocalNow()};
    } else {
        auto system = engine::MakeSystemClock();
        clock = {system->UtcNow(), system->LocalNow()};
    }
    for (const std::string& repair : RepairRecord(*record, problems, clock))
        engine::Debug::LogWarning("The saved player record is repaired: " + repair);
    // These counters are repaired directly in the preference store, while the record's repairs
    // stay in memory until SaveUserData writes them.
    for (const std::string& repair : RepairLevelCounters())
        engine::Debug::LogWarning("The saved progress is repaired: " + repair);
    return *record;
}

void SaveUserData(const DataCreatePlayer& userData) {
    engine::PlayerPrefs::SetString(kDataCreatePlayerKey, userData.ToJson());
}

}  // namespace UtilityGame
