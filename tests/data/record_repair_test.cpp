/*
 * Checks that a damaged player record becomes one the game can play on from, while a sound one
 * keeps its values. Each case goes the same way: DataCreatePlayer::FromJson reads the text and
 * notes in a problem list what it could not read, then RepairRecord takes the record, that list
 * and a clock, corrects the record in place and returns its repairs. The list has to come from the
 * same parse as the record. The clock is fixed, so "in the future" means the same on each run.
 */
#include <gtest/gtest.h>

#include "data/record_repair.h"

namespace {

// The clock of the tests: 5 January 2026, 09:00 UTC, local time the same.
RecordClock Clock() {
    // Both hold the same civil time but differ in kind: the creation time is compared with the UTC
    // one, the daily time with a local date. The date exists, so the results can be read without a
    // check.
    auto now = *engine::DateTime::FromCivil(2026, 1, 5, 9, 0, 0, engine::DateTimeKind::Utc);
    auto local = *engine::DateTime::FromCivil(2026, 1, 5, 9, 0, 0, engine::DateTimeKind::Local);
    return {now, local};
}

// The given members land between two commas, so they must not be empty or bring a comma of their
// own at either end. The rest is sound: 1767603600 is exactly 09:00 UTC on 5 January 2026, the
// clock's own now, and so not in the future.
std::string Record(const std::string& members) {
    return R"({"createdTimestamp":1767603600,"interstitialAds":0,"numberAds":0,)" + members +
           R"(,"testSegment":1712,"loginDay":3,"levelIdOrigin":0,)"
           R"("dailyTime":"2026-01-05 00:00:00","isRate":false,)"
           R"("inventoryNew":{"resources":[{"type":1,"idItem":0,"value":50}],)"
           R"("artifacts":[],"fragments":[]}})";
}

}  // namespace

// Levels, counters and coins as stored, and what the game plays on from.
TEST(RecordRepair, LevelsAndCountersComeBackInRangeAndAgreeWithEachOther) {
    struct Case {
        const char* what;
        std::string text;
        int current, last, count;
        int64_t coins;
        size_t repairs;
    };
    // Chapters run from 1 to 21. Stored -3 and -3 become 1 and 1, two repairs; 99 and 99 become 21
    // and 21, while the count of 120 has no such limit and stays. With 3 and 9 only the higher is
    // changed, one repair. With 8, 8, 2 and a gameCount of -4, the count rises to 8 and gameCount
    // is mended, two repairs. The last record lacks several members, yet only its coins count as a
    // repair.
    const Case cases[] = {
        {"a sound record is left alone",
         Record(R"("currentLevel":7,"lastLevel":7,"countLevel":9,"gameCount":12)"), 7, 7, 9, 50, 0},
        {"the story finished is kept",
         Record(R"("currentLevel":21,"lastLevel":21,"countLevel":30,"gameCount":40)"), 21, 21, 30, 50,
         0},
        {"below the first chapter",
         Record(R"("currentLevel":-3,"lastLevel":-3,"countLevel":1,"gameCount":0)"), 1, 1, 1, 50, 2},
        {"past the end of the story",
         Record(R"("currentLevel":99,"lastLevel":99,"countLevel":120,"gameCount":0)"), 21, 21, 120,
         50, 2},
        {"the chapter to play did not read: the highest reached stands for it",
         Record(R"("currentLevel":"7","lastLevel":7,"countLevel":9,"gameCount":12)"), 7, 7, 9, 50, 1},
        {"the highest reached did not read: the chapter to play stands for it",
         Record(R"("currentLevel":6,"lastLevel":null,"countLevel":9,"gameCount":12)"), 6, 6, 9, 50, 1},
        {"the two disagree: the chapter to play wins, nothing is skipped",
         Record(R"("currentLevel":3,"lastLevel":9,"countLevel":9,"gameCount":12)"), 3, 3, 9, 50, 1},
        {"fewer levels counted than chapters played",
         Record(R"("currentLevel":8,"lastLevel":8,"countLevel":2,"gameCount":-4)"), 8, 8, 8, 50, 2},
        {"coins below zero",
         R"({"currentLevel":2,"lastLevel":2,"countLevel":2,"dailyTime":"2026-01-05 00:00:00",)"
         R"("inventoryNew":{"resources":)"
         R"([{"type":1,"idItem":0,"value":-500}],"artifacts":[],"fragments":[]}})",
         2, 2, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        auto record = DataCreatePlayer::FromJson(c.text, problems);
        ASSERT_TRUE(record);
        // The problems go in with the record because a level that did not read is replaced by the
        // other one, not judged by whatever value the field was left with.
        auto repairs = RepairRecord(*record, problems, Clock());
        EXPECT_EQ(record->currentLevel, c.current);
        EXPECT_EQ(record->lastLevel, c.last);
        EXPECT_EQ(record->countLevel, c.count);
        // Only the range is checked: the stored -4 must not stay negative.
        EXPECT_GE(record->gameCount, 0);
        ASSERT_EQ(record->inventoryNew.resources.size(), 1u);
        EXPECT_EQ(record->inventoryNew.resources[0].value, c.coins);
        EXPECT_EQ(repairs.size(), c.repairs);
        // Repaired once is repaired: a second pass finds nothing.
        EXPECT_TRUE(RepairRecord(*record, {}, Clock()).empty());
    }
}

TEST(RecordRepair, TimesInTheFutureOrOnNoDateAreReset) {
    // The flags say what should be left after the repair: whether the login survives, whether the
    // daily time is today's midnight, and whether the creation time was moved to the clock's now.
    struct Case {
        const char* what;
        std::string members;
        bool loginKept;
        bool dailyToday;
        bool createdNow;
    };
    // A login is dropped when its date does not exist or lies ahead of the clock. The one of 31
    // December 9999 also lies ahead but is kept, since it is a marker for "never". The creation
    // time 1900000000 falls in March 2030 and is reset.
    const Case cases[] = {
        {"sound times",
         R"("lastTimeLogin":{"Day":4,"Month":1,"Year":2026,"Minutes":0,"Hours":9,"Second":0})",
         true, true, false},
        {"31 February, minute 99",
         R"("lastTimeLogin":{"Day":31,"Month":2,"Year":2025,"Minutes":99,"Hours":9,"Second":0})",
         false, true, false},
        {"a login in 2030",
         R"("lastTimeLogin":{"Day":1,"Month":6,"Year":2030,"Minutes":0,"Hours":9,"Second":0})",
         false, true, false},
        {"the new-day check's own never",
         R"("lastTimeLogin":{"Day":31,"Month":12,"Year":9999,"Minutes":0,"Hours":0,"Second":0})",
         true, true, false},
        {"a login day started in 2030", R"("dailyTime":"2030-03-01 00:00:00")", true, true, false},
        {"a first start in 2030", R"("createdTimestamp":1900000000)", true, true, true},
    };
    // A daily time is reset to the start of the day, not to the clock's 09:00.
    auto today = *engine::DateTime::FromCivil(2026, 1, 5, 0, 0, 0, engine::DateTimeKind::Local);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        // The case's members follow the sound ones, so the last two cases name a key twice. The
        // later value has to be the one read, or the first-start case would find 1767500000, a
        // time on 4 January, and nothing to reset.
        auto record = DataCreatePlayer::FromJson(
            R"({"createdTimestamp":1767500000,"dailyTime":"2026-01-05 00:00:00",)" + c.members +
                R"(,"currentLevel":2,"lastLevel":2,"countLevel":2})",
            problems);
        ASSERT_TRUE(record);
        // Noted before the repair, which may clear the login. The last two cases store none, so
        // there is nothing to compare for them.
        bool hadLogin = record->lastTimeLogin.has_value();
        RepairRecord(*record, problems, Clock());
        if (hadLogin) EXPECT_EQ(record->lastTimeLogin.has_value(), c.loginKept);
        if (c.dailyToday) EXPECT_EQ(record->dailyTime.ticks, today.ticks);
        EXPECT_EQ(record->createdTimestamp,
                  c.createdNow ? int64_t(Clock().utcNow.ToUnixSeconds()) : 1767500000);
    }
}
