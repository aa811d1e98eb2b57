// Saves written the way the game writes them (the record code and the preference store), in a
// throw-away world, for a test or a benchmark to boot the app on: a story at some level, a
// finished story, the full house.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/player_data_prefabs.h"
#include "data/utility_game.h"
#include "platform/clock.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace testing_support {

// A slot unlocked with `variant` bought and in use.
inline void Place(const DecorSlot& slot, int variant = 1) {
    PlayerDataPrefabs::SetUnlocked(slot, 1);
    PlayerDataPrefabs::Buy(slot, variant);
}

// The décor the story chapters earn, in the order `segment` gives it. The test room (1711)
// furnishes the bedroom before the garden; level 10 gives none.
inline const std::vector<DecorSlot>& StoryDecorOrder(int segment) {
    using P = PlayerDataPrefabs;
    static const std::vector<DecorSlot> story = {
        P::SLOT_LIVINGROOM_SOFA,     P::SLOT_LIVINGROOM_TABLE, P::SLOT_LIVINGROOM_CABINET,
        P::SLOT_LIVINGROOM_CARPET,   P::SLOT_LIVINGROOM_TV,    P::SLOT_GARDEN_SWING,
        P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_GARDEN_LAMP,      P::SLOT_GARDEN_POT,
        P::SLOT_LIVINGROOM_CATSIT,   P::SLOT_LIVINGROOM_WALL,  P::SLOT_LIVINGROOM_FLOOR,
        P::SLOT_BEDROOM_BED,         P::SLOT_BEDROOM_CURTAIN,  P::SLOT_BEDROOM_TABLE,
        P::SLOT_BEDROOM_CABINET,     P::SLOT_LIVINGROOM_POT,   P::SLOT_LIVINGROOM_AQUARIUM,
        P::SLOT_LIVINGROOM_CATFOOD};
    static const std::vector<DecorSlot> testRoom = {
        P::SLOT_LIVINGROOM_SOFA,   P::SLOT_LIVINGROOM_TABLE,    P::SLOT_LIVINGROOM_CABINET,
        P::SLOT_LIVINGROOM_CARPET, P::SLOT_LIVINGROOM_TV,       P::SLOT_BEDROOM_BED,
        P::SLOT_BEDROOM_CURTAIN,   P::SLOT_BEDROOM_TABLE,       P::SLOT_BEDROOM_CABINET,
        P::SLOT_LIVINGROOM_CATSIT, P::SLOT_LIVINGROOM_WALL,     P::SLOT_LIVINGROOM_FLOOR,
        P::SLOT_GARDEN_SWING,      P::SLOT_GARDEN_SWIMMINGPOOL, P::SLOT_GARDEN_LAMP,
        P::SLOT_GARDEN_POT,        P::SLOT_LIVINGROOM_POT,      P::SLOT_LIVINGROOM_AQUARIUM,
        P::SLOT_LIVINGROOM_CATFOOD};
    return segment == 1711 ? testRoom : story;
}

// The décor the chapters before `level` leave in `segment`, each placed in its free variant.
inline void PlaceEarlierDecor(int level, int segment) {
    const std::vector<DecorSlot>& order = StoryDecorOrder(segment);
    // Level 10 gives no décor: levels 11 and on sit one place further down the list.
    int before = level <= 10 ? level - 1 : level - 2;
    for (int i = 0; i < before && i < int(order.size()); ++i) Place(order[size_t(i)]);
}

// Writes the record at `level` of `segment`, runs `more` for further keys and flushes it all.
inline void WriteRecord(int level, int segment, bool rated, const std::function<void()>& more) {
    engine::World world(std::make_unique<engine::SimulatedClock>());
    DataCreatePlayer record;
    record.currentLevel = level;
    record.lastLevel = level;
    record.testSegment = segment;
    record.isRate = rated;
    UtilityGame::SaveUserData(record);
    if (more) more();
    engine::PlayerPrefs::Save();
}

// A save in the middle of the story.
struct StorySave {
    int level = 1;
    int segment = 1710;
    bool earlierDecor = true;  // the décor of the chapters before `level`
    bool rated = false;        // the game rated already: no rating prompt between levels
    std::function<void()> more = nullptr;
};
inline void WriteStorySave(const StorySave& s) {
    WriteRecord(s.level, s.segment, s.rated, [&] {
        if (s.earlierDecor) PlaceEarlierDecor(s.level, s.segment);
        if (s.more) s.more();
    });
}

// A save past the last chapter: the house is free to walk. Chapter 11's cat seat is always
// placed (without it the record is sent back to chapter 11).
struct FinishedStory {
    int tv = 0;          // the TV's variant in use, 0 for none
    bool table = false;  // the bedside table, which opens the marshmallow levels
    bool walked = true;  // the move tutorial passed
    std::function<void()> more = nullptr;
};
inline void WriteFinishedStory(const FinishedStory& s = {}) {
    WriteRecord(21, 1710, false, [&] {
        Place(PlayerDataPrefabs::SLOT_LIVINGROOM_CATSIT);
        if (s.tv) Place(PlayerDataPrefabs::SLOT_LIVINGROOM_TV, s.tv);
        if (s.table) Place(PlayerDataPrefabs::SLOT_BEDROOM_TABLE);
        PlayerDataPrefabs::PASS_MOVE_TUTORIAL(s.walked ? 1 : 0);
        if (s.more) s.more();
    });
}

// The whole house past the story: every slot unlocked with its variants taken in turn, every
// cat bought.
inline void WriteFullHouse() {
    WriteRecord(21, 1710, false, [] {
        int n = 0;
        for (const DecorSlot& slot : PlayerDataPrefabs::DecorSlots()) Place(slot, 1 + (n++ % 2));
        for (int id = 1; id <= 11; ++id) PlayerDataPrefabs::CAT_OWNER_(id, 1);
        PlayerDataPrefabs::PASS_MOVE_TUTORIAL(1);
    });
}

}  // namespace testing_support
