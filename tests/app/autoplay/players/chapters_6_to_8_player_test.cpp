// The bot plays story levels 6 to 8 from a save at level 6, in each test segment: the garden's
// swing, pool and lamp, or in the test room the bed, the curtain and the dressing table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/command_line.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "platform/prefs.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"

namespace {

struct SegmentCase {
    int segment;
    std::vector<DecorSlot> earned;  // in the order the three levels give them
};

// What chapters 1 to 5 leave behind: the living room's first five pieces.
void WriteSaveAtLevel6(int segment) {
    testing_support::WriteStorySave({.level = 6, .segment = segment});
}

class Chapters6To8Autoplay : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(Chapters6To8Autoplay, TheBotPlaysLevels6To8AndEarnsTheSegmentsDecor) {
    const SegmentCase& c = GetParam();
    testing_support::TempDataDir data;
    WriteSaveAtLevel6(c.segment);
    auto host = testing_support::StartApp(data);
    std::vector<std::string> lines;
    app::AutoplayResult r = testing_support::PlayTo(*host, "story:9", lines);
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 9);
    for (const DecorSlot& s : c.earned) {
        EXPECT_TRUE(PlayerDataPrefabs::IsUnlocked(s)) << s.UnlockKey();
        int used = PlayerDataPrefabs::Used(s);
        EXPECT_TRUE(used == 1 || used == 2) << s.UsedKey() << " = " << used;
    }
}

using P = PlayerDataPrefabs;
INSTANTIATE_TEST_SUITE_P(
    Segments, Chapters6To8Autoplay,
    ::testing::Values(
        SegmentCase{1710, {P::SLOT_GARDEN_SWING, P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_GARDEN_LAMP}},
        SegmentCase{1711, {P::SLOT_BEDROOM_BED, P::SLOT_BEDROOM_CURTAIN, P::SLOT_BEDROOM_TABLE}},
        SegmentCase{1712,
                    {P::SLOT_GARDEN_SWING, P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_GARDEN_LAMP}}),
    [](const auto& info) { return "Segment" + std::to_string(info.param.segment); });

}  // namespace
