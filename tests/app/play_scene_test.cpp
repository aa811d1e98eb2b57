// The whole start of the game in the headless host: the loading scene hands over to the play
// scene, and in the free house a won level's marker reports the win when it has popped up.
#include <gtest/gtest.h>

#include <sstream>

#include "app/headless_host.h"
#include "core/game_manager.h"
#include "house/level_manager.h"
#include "platform/analytics.h"
#include "platform/settings.h"
#include "services/dump_tools.h"
#include "support/temp_data_dir.h"

TEST(PlayScene, LoadingHandsOverToTheHouseAndAWinMarkerReportsTheWin) {
    testing_support::TempDataDir data;
    app::Options o;
    o.dataDir = data.dir().string();
    app::HeadlessHost host(o);
    engine::Settings::Set("adNetworkFillRate", "0");  // no ad card over the house
    host.StepSeconds(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "ModePlay");
    ASSERT_NE(host.Find("HUDPanel", true), nullptr);
    LevelManager* lm = LevelManager::Existing();
    ASSERT_NE(lm, nullptr);

    GameManager::Instance()->dataCreatePlayer.currentLevel = 21;  // the story is done
    lm->ShowResult(lm->Center(), Result::True, true);
    host.StepSeconds(2);
    engine::Analytics::Service().WaitForAnswers();
    host.StepFrames(2);
    std::ostringstream out;
    app_tools::DumpAnalytics(out);
    EXPECT_NE(out.str().find("level_win"), std::string::npos) << out.str().substr(0, 2000);
    EXPECT_NE(out.str().find("level_end"), std::string::npos);
}
