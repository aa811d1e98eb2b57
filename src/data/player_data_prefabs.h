// Per-key player values: décor per room, owned cats, where the main character stood, the two
// series counters and the move tutorial. Every accessor goes straight to the preference store
// (no copy in memory); values reach disk at the store's next flush.
//
// Each décor slot R_X (room R, slot X) has the keys R_UNLOCK_X (opened by the story; true only
// at 1), R_X_1 and R_X_2 (variant owned when non-zero), R_X_USED (variant placed: 0, 1, 2), and
// the accessors R_X_OWNER (owned variants) and BUY_R_X(n) (place n, then own it). They are all
// made from the one slot table below:
//   PlayerDataPrefabs::GARDEN_UNLOCK_SWING()      PlayerDataPrefabs::GARDEN_UNLOCK_SWING(1)
//   PlayerDataPrefabs::GARDEN_SWING_USED()        PlayerDataPrefabs::GARDEN_SWING_USED(2)
//   PlayerDataPrefabs::GARDEN_SWING_OWNER()       PlayerDataPrefabs::BUY_GARDEN_SWING(1)
// and the same through a DecorSlot for code that walks the slots.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_types.h"
#include "platform/math.h"

// The décor slots, room by room, in table order.
// clang-format off
#define WH_DECOR_SLOTS(X)                                                                        \
    X(GARDEN, SWING) X(GARDEN, SWIMMINGPOOL) X(GARDEN, LAMP) X(GARDEN, POT)                      \
    X(LIVINGROOM, TV) X(LIVINGROOM, SOFA) X(LIVINGROOM, TABLE) X(LIVINGROOM, CABINET)            \
    X(LIVINGROOM, CARPET) X(LIVINGROOM, AQUARIUM) X(LIVINGROOM, CATFOOD) X(LIVINGROOM, CATSIT)   \
    X(LIVINGROOM, POT) X(LIVINGROOM, WALL) X(LIVINGROOM, FLOOR)                                  \
    X(BEDROOM, BED) X(BEDROOM, TABLE) X(BEDROOM, CURTAIN) X(BEDROOM, CABINET)
// clang-format on

struct DecorSlot {
    std::string_view room;  // "GARDEN", "LIVINGROOM", "BEDROOM"
    std::string_view slot;  // "SWING", ...

    HousePosition house() const;
    std::string UnlockKey() const;      // R_UNLOCK_X
    std::string OwnedKey(int n) const;  // R_X_n
    std::string UsedKey() const;        // R_X_USED
    std::string OldKey() const;         // R_X, the one key per slot of older versions
};

class PlayerDataPrefabs {
public:
    // The 19 slots in table order.
    static const std::vector<DecorSlot>& DecorSlots();
    static std::optional<DecorSlot> FindSlot(std::string_view room, std::string_view slot);

    static bool IsUnlocked(const DecorSlot& s);
    static void SetUnlocked(const DecorSlot& s, int value);
    static int Used(const DecorSlot& s);
    static void SetUsed(const DecorSlot& s, int variant);
    // The variants n = 1, then 2, whose owned flag is non-zero.
    static std::vector<int> Owner(const DecorSlot& s);
    // R_X_USED <- n, then R_X_n <- 1.
    static void Buy(const DecorSlot& s, int n);

// clang-format off
#define WH_DECOR_ACCESSORS(R, X)                                                              \
    static constexpr DecorSlot SLOT_##R##_##X{#R, #X};                                        \
    static bool R##_UNLOCK_##X() { return IsUnlocked(SLOT_##R##_##X); }                       \
    static void R##_UNLOCK_##X(int value) { SetUnlocked(SLOT_##R##_##X, value); }             \
    static int R##_##X##_USED() { return Used(SLOT_##R##_##X); }                              \
    static void R##_##X##_USED(int variant) { SetUsed(SLOT_##R##_##X, variant); }             \
    static std::vector<int> R##_##X##_OWNER() { return Owner(SLOT_##R##_##X); }               \
    static void BUY_##R##_##X(int n) { Buy(SLOT_##R##_##X, n); }
    WH_DECOR_SLOTS(WH_DECOR_ACCESSORS)
// clang-format on
#undef WH_DECOR_ACCESSORS

    // The speaking TV: a lock flag and a plain value, no owned variants.
    static bool LIVINGROOM_UNLOCK_SPEAKTV();
    static void LIVINGROOM_UNLOCK_SPEAKTV(int value);
    static int LIVINGROOM_SPEAKTV();
    static void LIVINGROOM_SPEAKTV(int value);

    // Cats: "CAT_OWNER_<id>" is 1 once the cat is bought.
    static bool CAT_OWNER_(int catId);
    static void CAT_OWNER_(int catId, int value);
    // The owned cats among `catTable`, in the table's order (not the order they were bought).
    static std::vector<int> CAT_OWNER(const std::vector<int>& catTable);
    // The same over the cat shop's table, which the cat shop hands in through catTableIds.
    static std::vector<int> CAT_OWNER();
    static inline std::function<std::vector<int>()> catTableIds;

    // Where the main character last stood: "x|y|z". nullopt while never written or unreadable.
    static std::optional<engine::Vector3> LAST_PLAYER_POS();
    static void LAST_PLAYER_POS(engine::Vector3 value);
    static std::optional<engine::Vector3> LAST_PLAYER_ROTATE();
    static void LAST_PLAYER_ROTATE(engine::Vector3 value);
    // The room the main character was last in; the living room at first.
    static HousePosition LAST_HOUSE_POSITION();
    static void LAST_HOUSE_POSITION(HousePosition value);

    static bool PASS_MOVE_TUTORIAL();
    static void PASS_MOVE_TUTORIAL(int value);
    // The next trick-puzzle and marshmallow levels, 1 at first.
    static int VEXALUMO_LEVEL();
    static void VEXALUMO_LEVEL(int value);
    static int MARSHMALLOW_LEVEL();
    static void MARSHMALLOW_LEVEL(int value);
};

// The vector as "x|y|z", and back (nullopt for anything else).
std::string FormatVector3(engine::Vector3 v);
std::optional<engine::Vector3> ParseVector3(std::string_view text);
