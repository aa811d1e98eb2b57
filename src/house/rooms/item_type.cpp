/*
 * Turns a décor kind into its printable name and into the saved slot that holds its state. Both
 * are plain switches that store nothing, so they can be called in any order. A value outside the
 * enum, such as 12 cast to the type, matches no case and gets the empty name or no slot.
 */
#include "house/rooms/item_type.h"

std::string_view ItemTypeName(ItemType type) {
    // There is no default case, so a compiler that checks enum switches can point out a kind added
    // to the enum but not here. The views returned refer to string literals, which live as long as
    // the program.
    switch (type) {
        case ItemType::None:
            return "None";
        case ItemType::Sofa:
            return "Sofa";
        case ItemType::Table:
            return "Table";
        case ItemType::Cabinet:
            return "Cabinet";
        case ItemType::Carpet:
            return "Carpet";
        case ItemType::TV:
            return "TV";
        case ItemType::CatSit:
            return "CatSit";
        case ItemType::Wall:
            return "Wall";
        case ItemType::Floor:
            return "Floor";
        case ItemType::LivingRoomPot:
            return "LivingRoomPot";
        case ItemType::Aquarium:
            return "Aquarium";
        case ItemType::CatFood:
            return "CatFood";
        case ItemType::Swing:
            return "Swing";
        case ItemType::SwimmingPool:
            return "SwimmingPool";
        case ItemType::Lamp:
            return "Lamp";
        case ItemType::Pot:
            return "Pot";
        case ItemType::Bed:
            return "Bed";
        case ItemType::BedRoomCurtain:
            return "BedRoomCurtain";
        case ItemType::BedRoomTable:
            return "BedRoomTable";
        case ItemType::BedRoomCabinet:
            return "BedRoomCabinet";
        case ItemType::Cat:
            return "Cat";
    }
    return "";
}

std::optional<DecorSlot> SlotOf(ItemType type) {
    using P = PlayerDataPrefabs;
    switch (type) {
        case ItemType::TV:
            return P::SLOT_LIVINGROOM_TV;
        case ItemType::Sofa:
            return P::SLOT_LIVINGROOM_SOFA;
        case ItemType::Table:
            return P::SLOT_LIVINGROOM_TABLE;
        case ItemType::Cabinet:
            return P::SLOT_LIVINGROOM_CABINET;
        case ItemType::Carpet:
            return P::SLOT_LIVINGROOM_CARPET;
        case ItemType::CatFood:
            return P::SLOT_LIVINGROOM_CATFOOD;
        case ItemType::Aquarium:
            return P::SLOT_LIVINGROOM_AQUARIUM;
        case ItemType::CatSit:
            return P::SLOT_LIVINGROOM_CATSIT;
        // The kind decides the room too: LivingRoomPot and Pot lead to different slots, one in the
        // living room and one in the garden, so swapping them would touch the other room's save.
        case ItemType::LivingRoomPot:
            return P::SLOT_LIVINGROOM_POT;
        case ItemType::Wall:
            return P::SLOT_LIVINGROOM_WALL;
        case ItemType::Floor:
            return P::SLOT_LIVINGROOM_FLOOR;
        case ItemType::Swing:
            return P::SLOT_GARDEN_SWING;
        case ItemType::SwimmingPool:
            return P::SLOT_GARDEN_SWIMMINGPOOL;
        case ItemType::Lamp:
            return P::SLOT_GARDEN_LAMP;
        case ItemType::Pot:
            return P::SLOT_GARDEN_POT;
        case ItemType::Bed:
            return P::SLOT_BEDROOM_BED;
        case ItemType::BedRoomTable:
            return P::SLOT_BEDROOM_TABLE;
        case ItemType::BedRoomCurtain:
            return P::SLOT_BEDROOM_CURTAIN;
        case ItemType::BedRoomCabinet:
            return P::SLOT_BEDROOM_CABINET;
        // Named rather than left to a default, which keeps the switch complete. Callers must check
        // the result before using it, since these two have no slot.
        case ItemType::None:
        case ItemType::Cat:
            break;
    }
    return std::nullopt;
}
