// The bot plays story levels 9 and 10 from a save at level 9, in each test segment: the garden's
// pot (or, in the test room, the wardrobe) and then the TV's balance puzzle or marshmallow board.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/headless_host.h"
#include "core/game_manager.h"
#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "platform/prefs.h"
#include "support/app_start.h"
#include "support/saves.h"
#include "support/temp_data_dir.h"

namespace {

using P = PlayerDataPrefabs;

// One segment's route through levels 9 and 10: the décor the save starts with and the one piece
// the bot must add to it.
struct SegmentCase {
    int segment;
    std::vector<DecorSlot> before;  // what levels 1 to 8 of the segment leave behind
    DecorSlot earned;               // level 9's; level 10 gives none
};

// The helper's own earlier décor is switched off, and the segment's list is placed through the
// callback instead, so `before` decides which pieces the save adds.
void WriteSaveAtLevel9(const SegmentCase& c) {
    testing_support::WriteStorySave(
        {.level = 9, .segment = c.segment, .earlierDecor = false, .more = [&] {
             for (const DecorSlot& s : c.before) testing_support::Place(s);
         }});
}

class Chapters9To10Autoplay : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(Chapters9To10Autoplay, TheBotPlaysLevels9And10) {
    const SegmentCase& c = GetParam();
    testing_support::TempDataDir data;
    // The save has to be written before the app starts on the same data directory.
    WriteSaveAtLevel9(c);
    auto started = testing_support::StartApp(data);
    app::HeadlessHost& host = *started;
    std::vector<std::string> lines;
    // Reaching level 11 means that levels 9 and 10 are both done, hence the two progress lines
    // expected below.
    auto goal = app::ParseAutoplayGoal("story:11");
    ASSERT_TRUE(goal);
    // Taken after the app has started and before the bot plays, in DecorSlots order, so the check
    // at the end can compare slot by slot with the same index.
    std::vector<int> unlockedBefore;
    for (const DecorSlot& s : P::DecorSlots()) unlockedBefore.push_back(P::IsUnlocked(s));
    app::AutoplayResult r =
        app::Autoplay(host, *goal, [&](const std::string& line) { lines.push_back(line); });
    ASSERT_TRUE(r.reached) << r.reason;
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer.currentLevel, 11);
    EXPECT_TRUE(P::IsUnlocked(c.earned)) << c.earned.UnlockKey();
    // Which variant the bot picks is left open; a value other than 1 or 2 would mean that the
    // piece was unlocked but not placed.
    int used = P::Used(c.earned);
    EXPECT_TRUE(used == 1 || used == 2) << c.earned.UsedKey() << " = " << used;
    // Nothing else was unlocked on the way: chapter 10 has no décor.
    for (size_t i = 0; i < P::DecorSlots().size(); ++i) {
        const DecorSlot& s = P::DecorSlots()[i];
        // Slots are matched by their unlock key; the earned one is left out because its state is
        // meant to change.
        if (s.UnlockKey() == c.earned.UnlockKey()) continue;
        EXPECT_EQ(int(P::IsUnlocked(s)), unlockedBefore[i]) << s.UnlockKey();
    }
}

const std::vector<DecorSlot> kLivingRoom{P::SLOT_LIVINGROOM_SOFA, P::SLOT_LIVINGROOM_TABLE,
                                         P::SLOT_LIVINGROOM_CABINET, P::SLOT_LIVINGROOM_CARPET,
                                         P::SLOT_LIVINGROOM_TV};

// Works on a copy, so the shared living room list stays as it is; three more pieces make the eight
// that levels 1 to 8 leave.
std::vector<DecorSlot> With(std::vector<DecorSlot> more) {
    std::vector<DecorSlot> all = kLivingRoom;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// Segments 1710 and 1712 expect the same garden pieces, while 1711 takes the bedroom ones. The
// name generator gives each case a readable suffix such as Segment1711.
INSTANTIATE_TEST_SUITE_P(
    Segments, Chapters9To10Autoplay,
    ::testing::Values(
        SegmentCase{1710,
                    With({P::SLOT_GARDEN_SWING, P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_GARDEN_LAMP}),
                    P::SLOT_GARDEN_POT},
        SegmentCase{1711,
                    With({P::SLOT_BEDROOM_BED, P::SLOT_BEDROOM_CURTAIN, P::SLOT_BEDROOM_TABLE}),
                    P::SLOT_BEDROOM_CABINET},
        SegmentCase{1712,
                    With({P::SLOT_GARDEN_SWING, P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_GARDEN_LAMP}),
                    P::SLOT_GARDEN_POT}),
    [](const auto& info) { return "Segment" + std::to_string(info.param.segment); });

}  // namespace
