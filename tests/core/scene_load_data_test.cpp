#include "core/scene_load_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "support/app_start.h"
#include "core/game_manager.h"
#include "data/data_create_player.h"
#include "data/localization.h"
#include "data/player_data_prefabs.h"
#include "platform/analytics.h"
#include "platform/font.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "services/dump_tools.h"
#include "support/temp_data_dir.h"
#include "support/test_world.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using testing_support::LogCapture;
using testing_support::TempDataDir;

constexpr int64_t kHour = 3600;

DateTime Utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return *DateTime::FromCivil(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// Runs the game from "Home" on a data folder of its own, with the device clock as given.
class LoadingScene : public ::testing::Test {
protected:
    TempDataDir data;
    std::unique_ptr<app::HeadlessHost> host;

    void Start(DateTime utcStart = engine::SimulatedClock::DefaultStart(), int64_t offset = 0) {
        app::Options o;
        o.headless = true;
        o.dataDir = data.dir().string();
        host = std::make_unique<app::HeadlessHost>(o, utcStart, offset);
    }
    // The app quits (everything is saved on the way) and its files are read again.
    void Quit() {
        engine::Analytics::Service().WaitForAnswers();
        host->StepFrame();
        host.reset();
        data.Restart();
    }
    std::string Scene() { return engine::SceneManager::GetActiveScene()->name(); }
    SceneLoadData* Loader() {
        engine::GameObject* o = host->Find("Loading");
        return o ? o->GetComponent<SceneLoadData>() : nullptr;
    }
    DataCreatePlayer& Record() { return GameManager::Instance()->dataCreatePlayer; }
    nlohmann::json Prefs() {
        std::ostringstream out;
        app_tools::DumpPrefs(out);
        return nlohmann::json::parse(out.str());
    }
    std::vector<engine::Analytics::StoredRecord> Properties(const std::string& name) {
        std::vector<engine::Analytics::StoredRecord> out;
        auto rows = engine::Analytics::ReadAll(engine::Analytics::Service().file());
        if (rows)
            for (auto& r : *rows)
                if (r.kind == "user_property" && r.name == name) out.push_back(r);
        return out;
    }
};

TEST_F(LoadingScene, FirstStartStampsTheRecordStoresTheVersionAndTheLoadingTime) {
    Start();
    // User properties reach the store only once the service has answered; let it answer
    // before the first frame, as a quick device would.
    engine::Analytics::Service().WaitForAnswers();
    ASSERT_NE(Loader(), nullptr);
    // The first part ran in the wake-up frame: language list and record are there, and the
    // segment is drawn by the game manager's first frame, before the second part reads it.
    EXPECT_EQ(GameManager::Instance()->systemLanguages.size(), 12u);
    EXPECT_EQ(Record().testSegment, -1);
    EXPECT_EQ(Record().createdTimestamp, 0);
    host->StepFrame();
    EXPECT_NE(Record().testSegment, -1);
    EXPECT_EQ(Record().createdTimestamp, 1767603600);  // 2026-01-05 09:00:00 UTC, whole seconds
    int segment = Record().testSegment;
    host->StepSeconds(3);
    EXPECT_EQ(Scene(), "ModePlay");
    Quit();

    nlohmann::json prefs = Prefs();
    EXPECT_EQ(prefs["CURRENT_VERSION"], "1.7.1");
    EXPECT_EQ(prefs["QM_Loading_Time"], 1);
    std::vector<std::string> problems;
    auto record =
        DataCreatePlayer::FromJson(prefs["dataCreatePlayerObscured"].get<std::string>(), problems);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->createdTimestamp, 1767603600);
    // Reported once each; the segment reported is the one drawn.
    auto created = Properties("created_timestamp");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].value, "1767603600");
    auto segments = Properties("test_segment");
    ASSERT_FALSE(segments.empty());
    EXPECT_EQ(segments.back().value, std::to_string(segment));

    // The next start keeps the stamp and reports nothing new.
    Start(Utc(2026, 1, 6, 8, 0));
    engine::Analytics::Service().WaitForAnswers();
    host->StepSeconds(2);
    EXPECT_EQ(Record().createdTimestamp, 1767603600);
    Quit();
    EXPECT_EQ(Properties("created_timestamp").size(), 1u);
}

TEST_F(LoadingScene, PlaySceneIsHeldBackOneSecondWhileTheBarFills) {
    Start();
    host->StepFrame();  // the second part starts the background load
    engine::Ref<LoadingBar> bar = host->Find("Bar")->GetComponent<LoadingBar>();
    ASSERT_TRUE(bar);
    float last = 0;
    int framesInHome = 0;
    while (Scene() == "Home" && framesInHome < 600) {
        EXPECT_GE(bar->shown(), last);
        last = bar->shown();
        if (framesInHome == 29) EXPECT_NEAR(last, 0.5f, 0.05f);  // half a second in
        host->StepFrame();
        ++framesInHome;
    }
    // One second of 1/60 s frames after the load began, not a frame less.
    EXPECT_EQ(framesInHome, 60);
    EXPECT_NEAR(last, 1.0f, 0.02f);
    EXPECT_FALSE(bar);  // gone with its scene
    EXPECT_EQ(engine::PlayerPrefs::GetInt("QM_Loading_Time", -1), 1);
}

TEST_F(LoadingScene, LoadingTimeIsTheDeviceClocksWholeSecondsSinceWakeUp) {
    // The wall clock, not game time: a first frame that took 2.5 s shows in the figure even
    // though game time moves at most a third of a second per frame.
    struct Case {
        double firstFrameSeconds;
        int stored;
    };
    for (Case c : {Case{0, 1}, Case{0.9, 1}, Case{2.5, 3}}) {
        Start();
        host->clock().Advance(c.firstFrameSeconds);
        host->StepSeconds(4);
        EXPECT_EQ(Scene(), "ModePlay");
        EXPECT_EQ(engine::PlayerPrefs::GetInt("QM_Loading_Time", -1), c.stored)
            << "first frame " << c.firstFrameSeconds << " s";
        host.reset();
    }
}

TEST_F(LoadingScene, OldDecorKeysAreTakenOverOnceAndDeleted) {
    engine::PlayerPrefs::SetInt("LIVINGROOM_TV", 2);
    engine::PlayerPrefs::SetInt("GARDEN_LAMP", 1);
    engine::PlayerPrefs::SetInt("BEDROOM_BED", 0);  // nothing to convert: left in place
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    data.Restart();

    Start();
    host->StepSeconds(2);
    Quit();
    nlohmann::json prefs = Prefs();
    EXPECT_EQ(prefs["LIVINGROOM_TV_USED"], 2);
    EXPECT_EQ(prefs["LIVINGROOM_TV_2"], 1);
    EXPECT_FALSE(prefs.contains("LIVINGROOM_TV_1"));
    EXPECT_FALSE(prefs.contains("LIVINGROOM_TV"));
    EXPECT_EQ(prefs["GARDEN_LAMP_USED"], 1);
    EXPECT_FALSE(prefs.contains("GARDEN_LAMP"));
    EXPECT_EQ(prefs["BEDROOM_BED"], 0);
    EXPECT_EQ(prefs["CURRENT_VERSION"], "1.7.1");
    EXPECT_EQ(PlayerDataPrefabs::LIVINGROOM_TV_OWNER(), std::vector<int>{2});

    // Once the version is stored, an old key that shows up again is not taken over.
    engine::PlayerPrefs::SetInt("LIVINGROOM_SOFA", 1);
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    Start();
    host->StepSeconds(2);
    Quit();
    prefs = Prefs();
    EXPECT_EQ(prefs["LIVINGROOM_SOFA"], 1);
    // Chapter 1 may clear the slot (0), but the old key's variant is not taken over.
    EXPECT_NE(prefs.value("LIVINGROOM_SOFA_USED", 0), 1);
    EXPECT_FALSE(prefs.contains("LIVINGROOM_SOFA_1"));
}

TEST_F(LoadingScene, TheTableTakesEveryOldKeyOverToItsOwnSlot) {
    // Each old key names its slot: R_X -> BUY_R_X.
    ASSERT_EQ(SceneLoadData::OldDecorKeys().size(), PlayerDataPrefabs::DecorSlots().size());
    size_t i = 0;
    testing_support::TestWorld w;
    for (const auto& entry : SceneLoadData::OldDecorKeys()) {
        const DecorSlot& slot = PlayerDataPrefabs::DecorSlots()[i++];
        EXPECT_EQ(entry.oldKey, slot.OldKey());
        entry.setter(2);
        EXPECT_EQ(PlayerDataPrefabs::Used(slot), 2) << entry.oldKey;
        EXPECT_EQ(PlayerDataPrefabs::Owner(slot), std::vector<int>{2}) << entry.oldKey;
    }
}

TEST_F(LoadingScene, ANewDayBeginsAtLocalMidnight) {
    // The device is at UTC+7; local 23:50 on 5 January is 16:50 UTC.
    Start(Utc(2026, 1, 5, 16, 50), 7 * kHour);
    ASSERT_NE(Loader(), nullptr);
    Loader()->minLoadTime = 48 * kHour;  // keep the loading scene (and its timer) alive
    host->StepFrame();
    ASSERT_TRUE(Record().lastTimeLogin);
    TimeInGame first = *Record().lastTimeLogin;
    EXPECT_EQ(first.DateTime(), Utc(2026, 1, 5, 16, 50));  // stored in UTC

    // A minute before local midnight nothing has happened yet...
    host->clock().Advance(9 * 60 - 1.0 / 60);
    host->StepFrame();
    EXPECT_EQ(*Record().lastTimeLogin, first);
    // ... and just after it the timer finds the new day and keeps it.
    host->clock().Advance(61);
    host->StepFrame();
    EXPECT_EQ(Record().lastTimeLogin->DateTime(), Utc(2026, 1, 5, 17, 0, 1));
    std::vector<std::string> problems;
    auto saved = DataCreatePlayer::FromJson(
        engine::PlayerPrefs::Store().GetString("dataCreatePlayerObscured"), problems);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lastTimeLogin, Record().lastTimeLogin);

    // The check is armed again for the next local midnight, 24 hours on.
    TimeInGame second = *Record().lastTimeLogin;
    host->clock().Advance(23 * kHour + 59 * 60);
    host->StepFrame();
    EXPECT_EQ(*Record().lastTimeLogin, second);
    host->clock().Advance(2 * 60);
    host->StepFrame();
    EXPECT_EQ(Record().lastTimeLogin->DateTime(), Utc(2026, 1, 6, 17, 1, 1));
}

TEST_F(LoadingScene, ALoginFromYesterdayIsRenewedAtStartAndTheCheckArmedForMidnight) {
    // Last login yesterday 23:50 local, the app starts at 00:10 (UTC+2).
    {
        testing_support::TestWorld w;
        DataCreatePlayer old;
        old.lastTimeLogin = TimeInGame(Utc(2026, 1, 4, 21, 50));
        old.testSegment = 1710;
        old.createdTimestamp = 1700000000;
        engine::PlayerPrefs::SetString("dataCreatePlayerObscured", old.ToJson());
        engine::PlayerPrefs::SetString("CURRENT_VERSION", "1.7.1");
        ASSERT_TRUE(engine::PlayerPrefs::Save());
    }
    data.Restart();
    Start(Utc(2026, 1, 4, 22, 10), 2 * kHour);
    host->StepFrame();
    EXPECT_EQ(Record().lastTimeLogin->DateTime(), Utc(2026, 1, 4, 22, 10));
    data.Restart();  // the renewed login was flushed at once
    std::vector<std::string> problems;
    auto saved = DataCreatePlayer::FromJson(
        engine::PlayerPrefs::GetString("dataCreatePlayerObscured"), problems);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lastTimeLogin->DateTime(), Utc(2026, 1, 4, 22, 10));
    EXPECT_EQ(engine::Reactive::PendingTimers(), 1);
    EXPECT_DOUBLE_EQ(SceneLoadData::SecondsToNextDay(Utc(2026, 1, 4, 22, 10),
                                                     Utc(2026, 1, 4, 22, 10), 2 * kHour),
                     23 * kHour + 50 * 60);
}

TEST(SecondsToNextDay, CountsToTheLocalMidnightAfterTheLastLogin) {
    struct Case {
        DateTime last, now;
        int64_t offset;
        double seconds;
    };
    const Case cases[] = {
        {Utc(2026, 1, 5, 9, 0), Utc(2026, 1, 5, 9, 0), 0, 15 * kHour},
        {Utc(2026, 1, 5, 23, 59, 59), Utc(2026, 1, 5, 23, 59, 59), 0, 1},
        {Utc(2026, 1, 5, 0, 0), Utc(2026, 1, 5, 0, 0), 0, 24 * kHour},
        // Local 23:50 at UTC+7; the day ends at 17:00 UTC.
        {Utc(2026, 1, 5, 16, 50), Utc(2026, 1, 5, 16, 50), 7 * kHour, 10 * 60},
        // West of UTC: 18:00 UTC is 13:00 at UTC-5; local midnight is 05:00 UTC next day.
        {Utc(2026, 1, 5, 18, 0), Utc(2026, 1, 5, 18, 0), -5 * kHour, 11 * kHour},
        // A day already over gives a negative count.
        {Utc(2026, 1, 4, 23, 50), Utc(2026, 1, 5, 0, 10), 0, -10 * 60},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SceneLoadData::SecondsToNextDay(c.last, c.now, c.offset), c.seconds)
            << c.last.ToString() << " offset " << c.offset;
}

// The language comes from the stored setting, else the device's; a damaged setting falls back,
// and a language the game has no texts in is shown in English.
TEST(LoadingSceneLanguage, StoredSettingOrDeviceLanguage) {
    struct Case {
        const char* stored;
        const char* device;
        const char* culture;
        const char* tableFolder;
        bool warns;
    };
    const Case cases[] = {
        {"ChineseTraditional", "English", "zh-TW", "zhtw", false},
        {"Vietnamese", "English", "vi", "vi", false},
        {"", "French", "fr", "fr", false},
        {"", "Unknown", "en", "en", false},
        // Outside the game's twelve: no table, so English rather than missing-text markers.
        {"", "German", "en", "en", false},
        {"", "Italian", "en", "en", false},
        {"German", "French", "en", "en", false},
        {"", "Spanish", "es", "es", false},
        {"", "Thai", "th", "th", false},
        {"Klingon", "Japanese", "ja", "ja", true},
    };
    for (const Case& c : cases) {
        TempDataDir data;
        testing_support::TestWorld w;
        engine::Settings::Set("deviceLanguage", c.device);
        engine::PlayerPrefs::SetString("LanguageSetting", c.stored);
        engine::GameObject* o = engine::GameObject::Create("Loading");
        o->SetActive(false);  // no wake-up: only the language step runs
        auto* loader = o->AddComponent<SceneLoadData>();
        LogCapture log;
        loader->SetupLanguage();
        EXPECT_EQ(log.Contains("is not a language"), c.warns) << c.stored;
        EXPECT_EQ(Localization::Current().cultureInfo().Name(), c.culture) << c.stored;
        EXPECT_EQ(engine::FontLibrary::Get().defaultLanguage(), c.culture);
        EXPECT_EQ(GameManager::Instance()->localization, &Localization::Current());
        if (c.tableFolder) {
            auto text = engine::Resources::LoadText(std::string("Localization/") + c.tableFolder +
                                                    "/localize");
            ASSERT_TRUE(text) << c.tableFolder;
            auto table = nlohmann::json::parse(*text);
            EXPECT_EQ(Localization::Current().Get("localize", "loading"), table["loading"])
                << c.stored;
        }
    }
    engine::Settings::Clear();
    engine::Settings::LoadFile(engine::Settings::DefaultFile());
    engine::FontLibrary::Get().SetDefaultLanguage("");
}

TEST_F(LoadingScene, ReloadingHomeInTheSameRunStartsAgainWithoutRestartingAnalytics) {
    Start();
    host->StepSeconds(2);
    ASSERT_EQ(Scene(), "ModePlay");
    LogCapture log;
    ASSERT_TRUE(testing_support::CloseAdCard(*host));  // the app-open ad at the scene's load
    GameManager::Instance()->LoadScene(TypeScene::MainMenu);
    host->StepFrames(3);
    EXPECT_EQ(Scene(), "Home");
    host->StepSeconds(2);
    EXPECT_EQ(Scene(), "ModePlay");
    EXPECT_FALSE(log.Contains("already started"));
}

}  // namespace
