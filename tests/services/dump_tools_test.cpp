/*
 * Runs both dump tools on a temporary data folder and compares their text: preferences come out as
 * one JSON object, analytics as one line for each record.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/analytics.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "services/dump_tools.h"
#include "support/temp_data_dir.h"

using testing_support::TempDataDir;

TEST(DumpTools, PrefsAsOneObjectAndAnalyticsAsLines) {
    TempDataDir data;
    std::ostringstream empty;
    EXPECT_EQ(app_tools::DumpPrefs(empty), 0);
    EXPECT_EQ(empty.str(), "{}\n");
    // Dumping only reads, so it must not leave a new database behind.
    EXPECT_FALSE(std::filesystem::exists(data.dir() / "prefs.sqlite"));

    engine::PlayerPrefs::SetInt("VEXALUMO_LEVEL", 3);
    engine::PlayerPrefs::SetString("LanguageSetting", "French");
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    // After the save and restart, the second dump has to take its values from disk.
    data.Restart();
    std::ostringstream prefs;
    EXPECT_EQ(app_tools::DumpPrefs(prefs), 0);
    EXPECT_EQ(prefs.str(), "{\"LanguageSetting\":\"French\",\"VEXALUMO_LEVEL\":3}\n");

    auto when = engine::SimulatedClock::DefaultStart();
    engine::Analytics::Service().LogEvent("level_start", {{"level_id", "01"}}, when);
    engine::Analytics::Service().SetUserProperty("game_count", "01", when);
    std::ostringstream analytics;
    EXPECT_EQ(app_tools::DumpAnalytics(analytics), 0);
    std::string lines = analytics.str();
    // One event and one property give two line ends; the checks below look only at the parts that
    // do not depend on the time.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
    EXPECT_NE(lines.find("\"name\":\"level_start\",\"params\":{\"level_id\":\"01\"}"),
              std::string::npos);
    EXPECT_NE(lines.find("\"kind\":\"user_property\",\"name\":\"game_count\",\"value\":\"01\""),
              std::string::npos);
}
