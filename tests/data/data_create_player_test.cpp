/*
 * Checks what a new player record holds, how it becomes JSON text and is read back, and what
 * loading does when the stored text is absent or damaged. The storage tests work in a temporary
 * data directory: they put text under the main key, save, restart the storage and read again, so
 * that the result comes from what was written. Damaged text has to survive under a backup key
 * while the game carries on with a usable record. The last test covers the calendar fields in
 * which the login time is kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/data_create_player.h"
#include "data/utility_game.h"
#include "platform/prefs.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using testing_support::LogCapture;
using testing_support::TempDataDir;
using testing_support::TestWorld;

namespace {

// A record with every member away from its new value (and its times before the test clock's
// now, which a loaded record never passes).
DataCreatePlayer FilledRecord() {
    // A new record takes its dailyTime from the device clock, so a caller creates its TestWorld
    // first.
    DataCreatePlayer d;
    d.createdTimestamp = 1767000000;
    // Day, month, year, hour, minute and second all differ here, so two fields swapped on the way
    // through the text would show.
    d.lastTimeLogin = TimeInGame(*engine::DateTime::FromCivil(2025, 2, 28, 23, 59, 58));
    d.interstitialAds = 4;
    d.numberAds = 9;
    d.currentLevel = 21;
    d.lastLevel = 21;
    d.countLevel = 37;
    d.gameCount = 55;
    d.testSegment = 1711;
    d.loginDay = 12;
    d.levelIdOrigin = 3;
    // The quarter second checks that a fraction survives the stored text; 0.25 has an exact binary
    // form, so the comparison needs no tolerance.
    d.dailyTime = engine::DateTime::FromCivil(2025, 3, 1, 0, 0, 0, engine::DateTimeKind::Local)
                      ->AddSeconds(0.25);
    d.isRate = true;
    ItemResources gold;
    gold.type = TypeResources::Resources;
    gold.idItem = 0;
    // Too large for 32 bits, and the final 1 would be lost if the value passed through a float.
    gold.value = 1'000'000'000'001;
    ItemResources gem = gold;
    gem.idItem = 1;
    gem.value = 7;
    d.inventoryNew.resources = {gold, gem};
    ItemStack a;
    a.type = TypeResources::Artifact;
    a.idItem = 5;
    a.idOnInventory = 2;
    a.fragment = -3;
    a.level = 4;
    // Differs from the first artifact in idItem alone, so a changed order or a doubled entry is
    // noticed.
    ItemStack b = a;
    b.idItem = 6;
    d.inventoryNew.artifacts = {a, b};
    ItemStack f = a;
    f.type = TypeResources::Fragment;
    d.inventoryNew.fragments = {f};
    return d;
}

// Compares member by member, so a failure names the member that differs. A new member has to be
// added here and in FilledRecord, or the save and load test will not notice that it is lost.
void ExpectSame(const DataCreatePlayer& a, const DataCreatePlayer& b) {
    EXPECT_EQ(a.createdTimestamp, b.createdTimestamp);
    EXPECT_EQ(a.lastTimeLogin, b.lastTimeLogin);
    EXPECT_EQ(a.interstitialAds, b.interstitialAds);
    EXPECT_EQ(a.numberAds, b.numberAds);
    EXPECT_EQ(a.currentLevel, b.currentLevel);
    EXPECT_EQ(a.lastLevel, b.lastLevel);
    EXPECT_EQ(a.countLevel, b.countLevel);
    EXPECT_EQ(a.gameCount, b.gameCount);
    EXPECT_EQ(a.testSegment, b.testSegment);
    EXPECT_EQ(a.loginDay, b.loginDay);
    EXPECT_EQ(a.levelIdOrigin, b.levelIdOrigin);
    EXPECT_EQ(a.dailyTime, b.dailyTime);
    EXPECT_EQ(a.isRate, b.isRate);
    EXPECT_EQ(a.inventoryNew.resources, b.inventoryNew.resources);
    EXPECT_EQ(a.inventoryNew.artifacts, b.inventoryNew.artifacts);
    EXPECT_EQ(a.inventoryNew.fragments, b.inventoryNew.fragments);
}

// Takes the ordered variant of the JSON type on purpose: the plain one sorts its names
// alphabetically, which would hide the order the text was written in.
std::vector<std::string> MemberNames(const nlohmann::ordered_json& j) {
    std::vector<std::string> names;
    for (auto& [k, v] : j.items()) names.push_back(k);
    return names;
}

}  // namespace

TEST(DataCreatePlayer, ANewRecordStartsAtLevelOneTodayWithNothing) {
    TestWorld t;
    t.clock().SetUtcNow(
        *engine::DateTime::FromCivil(2026, 4, 9, 22, 30, 0, engine::DateTimeKind::Utc));
    t.clock().SetUtcOffset(3 * 3600);  // already the 10th on the device
    DataCreatePlayer d;
    EXPECT_EQ(d.currentLevel, 1);
    EXPECT_EQ(d.lastLevel, 1);
    EXPECT_EQ(d.countLevel, 1);
    EXPECT_EQ(d.testSegment, -1);
    EXPECT_EQ(d.gameCount, 0);
    EXPECT_EQ(d.createdTimestamp, 0);
    EXPECT_FALSE(d.lastTimeLogin);
    EXPECT_FALSE(d.isRate);
    // The day is the device's own, cut to midnight: 22:30 UTC plus three hours is 01:30 on the
    // 10th, stored as 00:00:00 of that day.
    EXPECT_EQ(DailyTimeText(d.dailyTime), "2026-04-10 00:00:00");
    EXPECT_TRUE(d.inventoryNew.resources.empty());
    EXPECT_TRUE(d.inventoryNew.artifacts.empty());
    EXPECT_TRUE(d.inventoryNew.fragments.empty());
}

TEST(DataCreatePlayer, TheStoredTextHasTheMembersInDeclarationOrder) {
    TestWorld t;
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(FilledRecord().ToJson());
    EXPECT_EQ(MemberNames(j),
              (std::vector<std::string>{"createdTimestamp", "lastTimeLogin", "interstitialAds",
                                        "numberAds", "currentLevel", "lastLevel", "countLevel",
                                        "gameCount", "testSegment", "loginDay", "levelIdOrigin",
                                        "dailyTime", "isRate", "inventoryNew"}));
    // In the text the minutes come before the hours.
    EXPECT_EQ(MemberNames(j["lastTimeLogin"]),
              (std::vector<std::string>{"Day", "Month", "Year", "Minutes", "Hours", "Second"}));
    EXPECT_EQ(MemberNames(j["inventoryNew"]),
              (std::vector<std::string>{"resources", "artifacts", "fragments"}));
    EXPECT_EQ(MemberNames(j["inventoryNew"]["resources"][0]),
              (std::vector<std::string>{"type", "idItem", "value"}));
    EXPECT_EQ(MemberNames(j["inventoryNew"]["artifacts"][0]),
              (std::vector<std::string>{"type", "idItem", "idOnInventory", "fragment", "level"}));
    // Numbers as numbers, the flag as a boolean, enumerations as their values.
    EXPECT_TRUE(j["createdTimestamp"].is_number_integer());
    EXPECT_EQ(j["isRate"], true);
    // Fragment is written as its number, so renumbering TypeResources would change what stored
    // records mean.
    EXPECT_EQ(j["inventoryNew"]["fragments"][0]["type"], 3);
}

TEST(DataCreatePlayer, ANewRecordsTextIsCompact) {
    TestWorld t;
    // The whole text is compared, so a renamed member, a new default, a changed order or added
    // white space fails here. A login that never happened is written as null, and dailyTime is the
    // test clock's day.
    EXPECT_EQ(DataCreatePlayer().ToJson(),
              R"({"createdTimestamp":0,"lastTimeLogin":null,"interstitialAds":0,"numberAds":0,)"
              R"("currentLevel":1,"lastLevel":1,"countLevel":1,"gameCount":0,"testSegment":-1,)"
              R"("loginDay":0,"levelIdOrigin":0,"dailyTime":"2026-01-05 00:00:00","isRate":false,)"
              R"("inventoryNew":{"resources":[],"artifacts":[],"fragments":[]}})");
}

TEST(DataCreatePlayer, SaveThenLoadGivesBackEveryMember) {
    TempDataDir data;
    TestWorld t;
    DataCreatePlayer saved = FilledRecord();
    UtilityGame::SaveUserData(saved);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    // Comes after Save, so the load below has to work from what reached the disk and not from
    // values still in memory.
    data.Restart();
    // Starts at the opposite of the expected answer, so the load must really set it.
    bool newData = true;
    DataCreatePlayer loaded = UtilityGame::LoadDataCreatePlayer(newData);
    EXPECT_FALSE(newData);
    ExpectSame(loaded, saved);
}

TEST(DataCreatePlayer, MembersMissingFromTheTextKeepTheirNewRecordValues) {
    TestWorld t;
    std::vector<std::string> problems;
    // A gap is not a problem: the list of problems stays empty, and what the text leaves out keeps
    // its starting value. This holds inside list entries too, where an artifact given with idItem
    // alone has level 1.
    auto d = DataCreatePlayer::FromJson(
        R"({"currentLevel":7,"inventoryNew":{"artifacts":[{"idItem":2}]}})", problems);
    ASSERT_TRUE(d);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(d->currentLevel, 7);
    EXPECT_EQ(d->lastLevel, 1);
    EXPECT_EQ(d->countLevel, 1);
    EXPECT_EQ(d->testSegment, -1);
    EXPECT_EQ(DailyTimeText(d->dailyTime), "2026-01-05 00:00:00");
    ASSERT_EQ(d->inventoryNew.artifacts.size(), 1u);
    EXPECT_EQ(d->inventoryNew.artifacts[0].idItem, 2);
    EXPECT_EQ(d->inventoryNew.artifacts[0].level, 1);
    EXPECT_TRUE(d->inventoryNew.resources.empty());
}

TEST(DataCreatePlayer, FirstStartHasNoStoredTextAndWritesNothing) {
    TempDataDir data;
    TestWorld t;
    bool newData = false;
    DataCreatePlayer d = UtilityGame::LoadDataCreatePlayer(newData);
    EXPECT_TRUE(newData);
    EXPECT_EQ(d.currentLevel, 1);
    // Loading must not store the fresh record by itself; the prefs change when the game saves.
    EXPECT_FALSE(engine::PlayerPrefs::Store().HasPendingChanges());
}

TEST(DataCreatePlayer, AnUnreadableTextIsKeptAsideAndTheGameStartsAfresh) {
    // keepsMembers tells whether the readable rest of the text is used. If it is, the record does
    // not count as new. The first text stops inside a member name, so it is no valid JSON, and
    // even the complete currentLevel of 9 before the cut is given up.
    struct Case {
        const char* name;
        std::string text;
        bool keepsMembers;
    } cases[] = {
        {"cut short by a crash", R"({"createdTimestamp":5,"currentLevel":9,"inventoryNew":{"resou)",
         false},
        {"not an object", R"([1,2,3])", false},
        {"a member of the wrong kind", R"({"currentLevel":"nine","lastLevel":9})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir data;
        TestWorld t;
        // Writes the raw text straight under the main key, since SaveUserData would produce
        // readable text.
        engine::PlayerPrefs::SetString(UtilityGame::kDataCreatePlayerKey, c.text);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        LogCapture log;
        bool newData = false;
        DataCreatePlayer d = UtilityGame::LoadDataCreatePlayer(newData);
        // At least one, because the number of messages for one damaged text is left open.
        EXPECT_GE(log.Errors(), 1);
        EXPECT_TRUE(log.Contains("could not be read"));
        EXPECT_EQ(newData, !c.keepsMembers);
        if (c.keepsMembers) {
            // The chapter that did not read is the one the other member implies.
            EXPECT_EQ(d.currentLevel, 9);
            EXPECT_EQ(d.lastLevel, 9);
        }
        // The game saves over the main key; the old text is still there, on disk.
        UtilityGame::SaveUserData(d);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        data.Restart();
        // The backup is the full original text, also in the case where part of it could be used.
        EXPECT_EQ(engine::PlayerPrefs::GetString(UtilityGame::kDataCreatePlayerBackupKey), c.text);
    }
}

TEST(DataCreatePlayer, ASecondUnreadableTextDoesNotReplaceTheFirstBackup) {
    TempDataDir data;
    TestWorld t;
    LogCapture log;
    bool newData = false;
    // Two damaged texts in a row, each loaded before the next is set. The first keeps the plain
    // backup key and the second goes under the same key with "_2" added, so neither is lost.
    for (const char* text : {"{broken one", "{broken two"}) {
        engine::PlayerPrefs::SetString(UtilityGame::kDataCreatePlayerKey, text);
        UtilityGame::LoadDataCreatePlayer(newData);
    }
    std::string key(UtilityGame::kDataCreatePlayerBackupKey);
    EXPECT_EQ(engine::PlayerPrefs::GetString(key), "{broken one");
    EXPECT_EQ(engine::PlayerPrefs::GetString(key + "_2"), "{broken two");
}

TEST(TimeInGame, KeepsTheCalendarFieldsAndFallsBackToNowWhenTheyNameNoTime) {
    TestWorld t;
    engine::DateTime when =
        *engine::DateTime::FromCivil(2025, 12, 31, 18, 7, 9, engine::DateTimeKind::Utc);
    TimeInGame tig(when);
    EXPECT_EQ(tig.Day, 31);
    EXPECT_EQ(tig.Month, 12);
    EXPECT_EQ(tig.Year, 2025);
    EXPECT_EQ(tig.Hours, 18);
    EXPECT_EQ(tig.Minutes, 7);
    EXPECT_EQ(tig.Second, 9);
    EXPECT_EQ(tig.DateTime(), when);
    // Together with the next line this makes 30 February, which no calendar has, so the conversion
    // falls back to the clock's local time. No step lies in between, so the two readings can be
    // compared exactly.
    tig.Month = 2;
    tig.Day = 30;
    EXPECT_EQ(tig.DateTime(), t.world.clock().LocalNow());
}
