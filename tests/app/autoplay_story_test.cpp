// The bot plays the first five chapters from a fresh data folder through their bubbles, the
// intro's button and hand, the scrubs, the add buttons, the find-cat button, the mini-games and
// the décor choices, in each test segment (1711 swaps boards and puts the window before the
// choice; 1712 turns hide and seek into a marshmallow board).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "support/temp_data_dir.h"

using testing_support::TempDataDir;

TEST(AutoplayStory, FromAFreshInstallToChapterSixInEachTestSegment) {
    for (int segment : {1710, 1711, 1712}) {
        SCOPED_TRACE(segment);
        TempDataDir data;
        std::optional<int> saved = GameManager::qaTestSegment;
        GameManager::qaTestSegment = segment;
        std::vector<std::string> lines;
        {
            app::Options o;
            o.headless = true;
            o.dataDir = data.dir().string();
            app::HeadlessHost host(o);
            auto goal = app::ParseAutoplayGoal("story:6");
            app::AutoplayResult r =
                app::Autoplay(host, *goal, [&](const std::string& line) { lines.push_back(line); });
            ASSERT_TRUE(r.reached) << r.reason;
            EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 6);
        }
        GameManager::qaTestSegment = saved;
        ASSERT_EQ(lines.size(), 5u);
        for (int level = 1; level <= 5; ++level)
            EXPECT_EQ(lines[size_t(level - 1)].rfind("story level " + std::to_string(level), 0), 0u)
                << lines[size_t(level - 1)];
        // Each chapter's piece of décor is in the room with a variant in use.
        EXPECT_GE(PlayerDataPrefabs::LIVINGROOM_SOFA_USED(), 1);
        EXPECT_GE(PlayerDataPrefabs::LIVINGROOM_TABLE_USED(), 1);
        EXPECT_GE(PlayerDataPrefabs::LIVINGROOM_CABINET_USED(), 1);
        EXPECT_GE(PlayerDataPrefabs::LIVINGROOM_CARPET_USED(), 1);
        EXPECT_GE(PlayerDataPrefabs::LIVINGROOM_TV_USED(), 1);
    }
}
