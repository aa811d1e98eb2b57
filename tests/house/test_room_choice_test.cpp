#include "house/test_room_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/player_data_prefabs.h"
#include "support/temp_data_dir.h"

using P = PlayerDataPrefabs;

namespace {
// Plays the story's chapters 6-18 with the segment's wish per chapter, opening what each form
// opens, and answers the décor slots left closed.
int ClosedAfterPlaying(const std::vector<bool>& segmentWants /* index: chapter - 6 */) {
    struct Opens {
        int level;
        DecorSlot usual, variant;
    };
    const Opens opens[] = {
        {6, P::SLOT_GARDEN_SWING, P::SLOT_BEDROOM_BED},
        {7, P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_BEDROOM_CURTAIN},
        {8, P::SLOT_GARDEN_LAMP, P::SLOT_BEDROOM_TABLE},
        {9, P::SLOT_GARDEN_POT, P::SLOT_BEDROOM_CABINET},
        {14, P::SLOT_BEDROOM_BED, P::SLOT_GARDEN_SWING},
        {15, P::SLOT_BEDROOM_CURTAIN, P::SLOT_GARDEN_SWIMMINGPOOL},
        {16, P::SLOT_BEDROOM_TABLE, P::SLOT_GARDEN_LAMP},
        {17, P::SLOT_BEDROOM_CABINET, P::SLOT_GARDEN_POT},
    };
    for (const Opens& o : opens) {
        bool variant = PlayTestRoomVariant(o.level, segmentWants[size_t(o.level - 6)]);
        P::SetUnlocked(variant ? o.variant : o.usual, 1);
    }
    int closed = 0;
    for (const DecorSlot& s : {P::SLOT_GARDEN_SWING, P::SLOT_GARDEN_SWIMMINGPOOL,
                               P::SLOT_GARDEN_LAMP, P::SLOT_GARDEN_POT, P::SLOT_BEDROOM_BED,
                               P::SLOT_BEDROOM_CURTAIN, P::SLOT_BEDROOM_TABLE,
                               P::SLOT_BEDROOM_CABINET})
        closed += P::IsUnlocked(s) ? 0 : 1;
    return closed;
}
}  // namespace

TEST(TestRoomChoice, ASegmentChangedAtAnyChapterStillOpensEveryGardenAndBedroomItem) {
    // The segment wants the test rooms (1711) from chapter `from` on, or stops wanting them.
    for (bool toTestRooms : {true, false}) {
        for (int from = 6; from <= 19; ++from) {
            SCOPED_TRACE(testing::Message() << (toTestRooms ? "to" : "from") << " 1711 at " << from);
            testing_support::TempDataDir data;
            std::vector<bool> wants;
            for (int level = 6; level <= 18; ++level)
                wants.push_back((level >= from) == toTestRooms);
            EXPECT_EQ(ClosedAfterPlaying(wants), 0);
        }
    }
}

TEST(TestRoomChoice, WithoutAChangeEachSegmentPlaysItsOwnForm) {
    testing_support::TempDataDir data;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        bool hasVariant = (level >= 6 && level <= 10) || (level >= 14 && level <= 18);
        EXPECT_FALSE(PlayTestRoomVariant(level, false));
        EXPECT_EQ(PlayTestRoomVariant(level, true), hasVariant);
    }
    // Chapter 10 follows chapter 9: after the usual chapter 9 (the pot) it stays usual.
    P::SetUnlocked(P::SLOT_GARDEN_POT, 1);
    EXPECT_FALSE(PlayTestRoomVariant(10, true));
}
