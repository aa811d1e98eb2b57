/*
 * Checks that PrefStore keeps values in memory until Flush commits them to an SQLite table, and
 * that they come back after a restart, damage or a failed write. The usual path is to set values,
 * flush, disturb or close the file, then open another PrefStore on the same path and read from it.
 * Raw sqlite3 connections look at the file independently, empty its log or hold its lock.
 * TempDataDir is declared before the stores, so they are destroyed first, and LogCapture before
 * the call whose message is wanted.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "platform/prefs.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using engine::PrefStore;
using testing_support::LogCapture;
using testing_support::TempDataDir;

namespace {

// What another connection sees in the file: committed rows only.
int RowsOnDisk(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    // Stays -1 when the table cannot be read, which keeps a failure apart from an empty table's 0.
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs;", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int(s, 0);
    // Both calls accept null, so a failed open or prepare needs no branch. The statement goes
    // first because sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

}  // namespace

TEST(PrefStore, ValuesOfEachKindReadBackAndSurviveOnlyOnceFlushed) {
    TempDataDir data;
    auto file = data.dir() / "p.sqlite";
    {
        PrefStore s(file);
        s.SetInt("coins", 42);
        s.SetFloat("VolumeMusic", 0.25f);
        s.SetString("LanguageSetting", "Vietnamese");
        s.SetString("empty", "");
        EXPECT_EQ(s.GetInt("coins"), 42);
        EXPECT_FLOAT_EQ(s.GetFloat("VolumeMusic"), 0.25f);
        EXPECT_EQ(s.GetString("LanguageSetting"), "Vietnamese");
        EXPECT_TRUE(s.HasKey("empty"));
        // Expecting 0 and not -1 also shows that the constructor has already created the table.
        EXPECT_EQ(RowsOnDisk(file), 0);  // nothing reaches the file before the flush
        EXPECT_TRUE(s.Flush());
        EXPECT_EQ(RowsOnDisk(file), 4);
        // Set after the flush and never saved: closing the store must not flush by itself, as the
        // HasKey check below confirms.
        s.SetInt("unflushed", 1);
    }
    PrefStore again(file);
    EXPECT_EQ(again.GetInt("coins"), 42);
    EXPECT_FLOAT_EQ(again.GetFloat("VolumeMusic"), 0.25f);
    EXPECT_EQ(again.GetString("LanguageSetting"), "Vietnamese");
    // A stored empty string counts as present, so the fallback is not used.
    EXPECT_EQ(again.GetString("empty", "fallback"), "");
    EXPECT_FALSE(again.HasKey("unflushed"));
    // Loading rows from the file must not mark them as changes waiting to be written.
    EXPECT_FALSE(again.HasPendingChanges());
}

TEST(PrefStore, MissingKeysAndOtherKindsReadAsTheFallback) {
    TempDataDir data;
    PrefStore s(data.dir() / "p.sqlite");
    s.SetString("text", "7");
    s.SetInt("number", 7);
    // Each row gives what the three getters return for one key. Kinds are not converted: the text
    // "7" read as an int gives the fallback -1, and the int 7 read as a float gives -1.5.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    } cases[] = {
        {"absent", -1, -1.5f, "none"},
        {"text", -1, -1.5f, "7"},
        {"number", 7, -1.5f, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.GetInt(c.key, -1), c.asInt);
        EXPECT_FLOAT_EQ(s.GetFloat(c.key, -1.5f), c.asFloat);
        EXPECT_EQ(s.GetString(c.key, "none"), c.asString);
    }
}

TEST(PrefStore, DeletesAndOverwritesAreCommittedWithTheFlush) {
    TempDataDir data;
    auto file = data.dir() / "p.sqlite";
    {
        PrefStore s(file);
        for (const char* k : {"a", "b", "c"}) s.SetInt(k, 1);
        ASSERT_TRUE(s.Flush());
        // One flush carries three sorts of change: a removed key, a new value of the same kind and
        // a value whose kind changes.
        s.DeleteKey("a");
        s.SetInt("b", 2);
        s.SetString("c", "now text");
        EXPECT_FALSE(s.HasKey("a"));
        ASSERT_TRUE(s.Flush());
    }
    {
        PrefStore s(file);
        EXPECT_FALSE(s.HasKey("a"));
        EXPECT_EQ(s.GetInt("b"), 2);
        // The text replaced the int under this key, so no old int is left to find and the fallback
        // comes back.
        EXPECT_EQ(s.GetInt("c", -1), -1);
        EXPECT_EQ(s.GetString("c"), "now text");
        // The order matters: the clear must wipe the earlier keys but not "after", which is set
        // later and committed by the same flush.
        s.DeleteAll();
        s.SetInt("after", 3);
        EXPECT_FALSE(s.HasKey("b"));
        ASSERT_TRUE(s.Flush());
    }
    PrefStore s(file);
    EXPECT_EQ(s.ToJson().dump(), R"({"after":3})");
}

TEST(PrefStore, KeysAndTextsAreStoredVerbatim) {
    TempDataDir data;
    auto file = data.dir() / "p.sqlite";
    // Pasted into SQL text, this key would close the string and drop the table. Reading it back
    // and finding one row shows it is handled as plain data.
    const std::string key = "x'); DROP TABLE prefs; --";
    const std::string text = "it's \"quoted\"\n\xE6\x97\xA5\xE6\x9C\xAC";
    {
        PrefStore s(file);
        s.SetString(key, text);
        ASSERT_TRUE(s.Flush());
    }
    PrefStore s(file);
    EXPECT_EQ(s.GetString(key), text);
    EXPECT_EQ(RowsOnDisk(file), 1);
}

TEST(PrefStore, UsesWriteAheadLogging) {
    TempDataDir data;
    auto file = data.dir() / "p.sqlite";
    PrefStore s(file);
    sqlite3* db = nullptr;
    // The journal mode is recorded in the database file when it is WAL, so a second connection can
    // report what the store chose.
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode;", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "wal");
    sqlite3_finalize(q);
    sqlite3_close(db);
}

TEST(PrefStore, AnUnreadableFileIsKeptAsideAndANewStoreStarts) {
    TempDataDir data;
    auto file = data.dir() / "p.sqlite";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the store opens the file.
    std::ofstream(file) << "this was never a database, but somebody may want it back";
    LogCapture log;
    PrefStore s(file);
    EXPECT_TRUE(s.persistent());
    EXPECT_TRUE(log.Contains("kept as"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-1"));
    s.SetInt("k", 5);
    EXPECT_TRUE(s.Flush());
    // A second store has only the file to read from, so this proves the replacement really was
    // written there and not just held by s.
    EXPECT_EQ(PrefStore(file).GetInt("k"), 5);
}

// The file is damaged under a running game; the next flush notices, keeps what is left aside
// and writes every value again from memory, so a restart finds all of them.
TEST(PrefStore, AFileDamagedWhileInUseIsWrittenAgainWholeAtTheNextFlush) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        // False only for the deleted file, which leaves nothing to rename.
        bool keptAside;
    } cases[] = {
        {"deleted", [](const auto& f) { std::filesystem::remove(f); }, false},
        {"cut to half",
         [](const auto& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); },
         true},
        {"overwritten with garbage",
         [](const auto& f) {
             auto size = std::filesystem::file_size(f);
             // Opening with in as well as out keeps the old contents from being truncated. Exactly
             // size bytes are then replaced, so the file's length gives no hint of the damage.
             std::ofstream out(f, std::ios::binary | std::ios::in);
             // The bytes run 7, 138, 13 and so on, since 2 * 131 + 7 = 269 wraps to 13.
             for (uintmax_t i = 0; i < size; ++i) out.put(char(i * 131 + 7));
         },
         true},
        {"replaced by another file",
         [](const auto& f) {
             std::filesystem::remove(f);
             std::ofstream(f) << "not ours";
         },
         true},
    };
    for (const Case& c : cases) {
        TempDataDir data;
        auto file = data.dir() / "p.sqlite";
        PrefStore s(file);
        // 200 values of 40 characters are 8000 bytes of text, enough bulk for a cut to matter. The
        // first and last keys written are checked after the restart.
        for (int i = 0; i < 200; ++i) s.SetString("key" + std::to_string(i), std::string(40, 'x'));
        ASSERT_TRUE(s.Flush()) << c.what;
        {
            // Move the log into the main file, so there is something in it to damage.
            sqlite3* other = nullptr;
            sqlite3_open(file.string().c_str(), &other);
            // TRUNCATE also empties the log, so the 200 rows cannot be read back from there once
            // the main file is damaged.
            sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        // Committed after the checkpoint, so this value goes through the log while the 200 rows
        // sit in the main file. Both must return.
        s.SetInt("level", 3);
        ASSERT_TRUE(s.Flush()) << c.what;
        c.damage(file);
        // A pending change gives the next flush something to write.
        s.SetInt("coins", 77);
        {
            LogCapture log;
            EXPECT_TRUE(s.Flush()) << c.what;
            EXPECT_TRUE(log.Contains("writing it again from memory")) << c.what;
        }
        EXPECT_EQ(std::filesystem::exists(file.string() + ".corrupt-1"), c.keptAside) << c.what;
        PrefStore restarted(file);
        EXPECT_EQ(restarted.GetInt("coins"), 77) << c.what;
        EXPECT_EQ(restarted.GetString("key0"), std::string(40, 'x')) << c.what;
        EXPECT_EQ(restarted.GetString("key199"), std::string(40, 'x')) << c.what;
        EXPECT_EQ(restarted.GetInt("level"), 3) << c.what;
    }
}

TEST(PrefStore, AFileCutWhileAFlushWritesItIsFoundAtTheNextFlush) {
    TempDataDir data;
    auto file = data.dir() / "p.sqlite";
    PrefStore s(file);
    for (int i = 0; i < 200; ++i) s.SetString("key" + std::to_string(i), std::string(40, 'x'));
    ASSERT_TRUE(s.Flush());
    {
        sqlite3* other = nullptr;
        sqlite3_open(file.string().c_str(), &other);
        sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    s.SetInt("level", 3);
    ASSERT_TRUE(s.Flush());  // the store takes note of the file's size
    // The hook runs inside Flush once the commit is done. It captures file by reference, so it
    // must not outlive this test's locals.
    s.SetAfterCommitForTest(
        [&] { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); });
    s.SetInt("level", 4);
    // Still succeeds, because the commit came before the cut. The loss shows only at the next
    // flush.
    ASSERT_TRUE(s.Flush());  // cut right after its commit
    // Left in place, the hook would halve the file again right after the repair.
    s.SetAfterCommitForTest(nullptr);
    s.SetInt("coins", 77);
    {
        LogCapture log;
        EXPECT_TRUE(s.Flush());
        EXPECT_TRUE(log.Contains("writing it again from memory"));
    }
    PrefStore restarted(file);
    EXPECT_EQ(restarted.GetInt("level"), 4);
    EXPECT_EQ(restarted.GetInt("coins"), 77);
    EXPECT_EQ(restarted.GetString("key199"), std::string(40, 'x'));
}

TEST(PrefStore, AFailedFlushSaysSoAndKeepsTheChangesForTheNextOne) {
    TempDataDir data;
    auto file = data.dir() / "p.sqlite";
    PrefStore s(file);
    s.SetInt("coins", 10);
    // Another writer holds the file, so the commit cannot happen.
    sqlite3* other = nullptr;
    sqlite3_open(file.string().c_str(), &other);
    // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first write
    // and block nobody. SQLite allows one writer at a time, even with a write-ahead log.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        EXPECT_FALSE(s.Flush());
        EXPECT_TRUE(log.Contains("flush failed"));
    }
    EXPECT_TRUE(s.HasPendingChanges());
    // Frees the lock without changing any rows, so the one row counted below can only come from
    // the retried flush.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(RowsOnDisk(file), 1);
}

TEST(PlayerPrefs, TheAppStoreLivesInTheDataFolderAndDumpsAsOneSortedObject) {
    TempDataDir data;
    engine::PlayerPrefs::SetString("zeta", "z");
    engine::PlayerPrefs::SetInt("alpha", 1);
    engine::PlayerPrefs::SetFloat("VolumeMusic", 0.1f);
    EXPECT_TRUE(engine::PlayerPrefs::Save());
    EXPECT_EQ(engine::PlayerPrefs::DefaultFile(), data.dir() / "prefs.sqlite");
    EXPECT_TRUE(std::filesystem::exists(data.dir() / "prefs.sqlite"));
    data.Restart();
    // Keys sort by byte value, so the capital V comes before the small a. The float must print as
    // 0.1, not as the longer digits that 0.1f shows when widened to double.
    EXPECT_EQ(engine::PlayerPrefs::Store().ToJson().dump(),
              R"({"VolumeMusic":0.1,"alpha":1,"zeta":"z"})");
}

namespace {

void Overwrite(const std::filesystem::path& file, size_t at, const std::string& bytes) {
    // in together with out opens an existing file without emptying it, so bytes outside the
    // written range survive.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(at));
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// A store holding `values` whose last good copy holds `copied`, closed cleanly.
void MakeStoreWithCopy(const std::filesystem::path& file, int copied, int values) {
    // The copy is taken between two flushes, so it holds `copied` while the file moves on to
    // `values`. A failed ASSERT here leaves only this helper, and the calling test carries on.
    PrefStore s(file);
    for (int i = 0; i < 40; ++i) s.SetString("key" + std::to_string(i), std::string(200, 'x'));
    s.SetInt("level", copied);
    ASSERT_TRUE(s.Flush());
    ASSERT_TRUE(s.KeepCopy());
    s.SetInt("level", values);
    ASSERT_TRUE(s.Flush());
}

}  // namespace

// A store found damaged at start: set aside, then the last good copy, or, with the copy
// damaged too, every row that still reads in either.
TEST(PrefStore, AStoreDamagedAtStartComesBackFromItsCopyOrFromWhatStillReads) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> damage;
        bool damageCopy;
        // The number tells the source of the recovery: 3 is in the copy, 4 only in the damaged
        // file, and 0 is GetInt's default when neither yields the row.
        int level;           // what "level" reads after the restart; 0: gone
        const char* logged;  // what the log must say
    };
    auto garbage = [](const std::filesystem::path& f) {
        Overwrite(f, 0, std::string(std::filesystem::file_size(f), '\x5a'));
    };
    auto cut = [](const std::filesystem::path& f) {
        std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
    };
    // An SQLite file begins with a 100-byte header. Zeroing just that makes the file unopenable
    // but leaves the rest of its bytes alone.
    auto header = [](const std::filesystem::path& f) { Overwrite(f, 0, std::string(100, '\0')); };
    const Case cases[] = {
        {"garbage, copy good", garbage, false, 3, "from the last good copy"},
        {"cut, copy good", cut, false, 3, "from the last good copy"},
        {"zeroed header, copy good", header, false, 3, "from the last good copy"},
        // The rows after the header are all there: the newest value is salvaged.
        {"zeroed header, copy cut", header, true, 4, "salvaged"},
        {"garbage, copy cut", garbage, true, 0, "salvaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataDir data;
        auto file = data.dir() / "p.sqlite";
        // The helper's store is closed by now. Closing the last connection folds the log into the
        // main file, so the damage below is not hidden by a log.
        MakeStoreWithCopy(file, 3, 4);
        c.damage(file);
        if (c.damageCopy) cut(PrefStore::CopyFileOf(file));
        // Recovery runs in the constructor, so the capture has to exist before the store does.
        LogCapture log;
        {
            PrefStore s(file);
            EXPECT_TRUE(log.Contains("kept as"));
            EXPECT_TRUE(log.Contains(c.logged));
            EXPECT_EQ(s.trouble(), PrefStore::Trouble::None);
            EXPECT_EQ(s.GetInt("level"), c.level);
            // Checked only when the whole copy was restored, since salvaging may miss some rows.
            if (c.level == 3) EXPECT_EQ(s.GetString("key39").size(), 200u);
        }
        // What came back is on disk at once, and the damaged file is kept for a rescue.
        EXPECT_EQ(PrefStore(file).GetInt("level"), c.level);
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-1"));
    }
}

TEST(PrefStore, TheLastGoodCopyHoldsWhatWasFlushedAndReplacesTheOldOneWhole) {
    TempDataDir data;
    auto file = data.dir() / "p.sqlite";
    PrefStore s(file);
    s.SetInt("level", 1);
    ASSERT_TRUE(s.Flush());
    ASSERT_TRUE(s.KeepCopy());
    s.SetInt("level", 2);
    s.SetInt("unflushed", 1);
    ASSERT_TRUE(s.KeepCopy());  // a copy is of the file: what is not flushed is not in it
    PrefStore copy(PrefStore::CopyFileOf(file));
    // Memory holds 2 by now, but the last flush wrote 1, and the copy follows the file.
    EXPECT_EQ(copy.GetInt("level"), 1);
    EXPECT_FALSE(copy.HasKey("unflushed"));
    // No file with the .new suffix may remain beside the copy once KeepCopy has returned.
    EXPECT_FALSE(std::filesystem::exists(PrefStore::CopyFileOf(file).string() + ".new"));
}
