// Décor kinds: what a room slot holds, what the décor choice offers and what the shop sells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_types.h"
#include "data/player_data_prefabs.h"

enum class ItemType : int32_t {
    None = 0,
    Sofa = 1,
    Table = 2,
    Cabinet = 3,
    Carpet = 4,
    TV = 5,
    CatSit = 6,
    Wall = 7,
    Floor = 8,
    LivingRoomPot = 9,
    Aquarium = 10,
    CatFood = 11,
    Swing = 21,
    SwimmingPool = 22,
    Lamp = 23,
    Pot = 24,
    Bed = 41,
    BedRoomCurtain = 42,
    BedRoomTable = 43,
    BedRoomCabinet = 44,
    Cat = 100,
};

// The kind's own name ("TV", "LivingRoomPot"); "" for a value that is no kind.
std::string_view ItemTypeName(ItemType type);

// The two option texts of the décor choice.
struct ItemName {
    std::string op1Name;
    std::string op2Name;
};

// The saved slot of a décor kind (its unlock, used and owned keys); nullopt for None, Cat and
// values that are no kind.
std::optional<DecorSlot> SlotOf(ItemType type);
