#include "ui/save_notice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/localization.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

using testing_support::TempDataDir;
using testing_support::TestWorld;

// A save that fails is shown in the player's language, tried again on its own, and the notice
// goes once everything since is on disk.
TEST(SaveNotice, ShowsWhileSavesFailAndGoesOnceTheRetryHasWrittenThem) {
    TempDataDir data;
    TestWorld t;
    engine::PlayerPrefs::SetInt("coins", 1);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    SaveNotice* notice = SaveNotice::Instance();
    t.Step(2);
    EXPECT_FALSE(notice->Showing());

    // Another writer holds the file: the save cannot be written.
    sqlite3* other = nullptr;
    sqlite3_open(engine::PlayerPrefs::DefaultFile().c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::PlayerPrefs::SetInt("coins", 2);
    EXPECT_FALSE(engine::PlayerPrefs::Save());
    t.Step(2);
    ASSERT_TRUE(notice->Showing());
    EXPECT_EQ(notice->ShownText(),
              Kelvo::Localization::Localization::Current().Get("localize", "save_notice_cannot_write"));
    EXPECT_NE(notice->ShownText(), "");

    // Free again: the notice's own retry writes the change, nobody else saves.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    t.StepSeconds(SaveNotice::RETRY_SECONDS + 0.5);
    EXPECT_FALSE(notice->Showing());
    data.Restart();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("coins"), 2);
}
