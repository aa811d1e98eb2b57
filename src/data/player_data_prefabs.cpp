/*
 * Reads and writes the player's saved values under fixed preference keys. Décor calls build their
 * key from a slot's room and name through Join, and cat calls append the id to a prefix. Positions
 * and rotations travel as text through FormatVector3 and ParseVector3, while the remaining values
 * are plain integers. Nothing is cached here, so a setter's value is what the next getter asks the
 * store for.
 */
#include "data/player_data_prefabs.h"

#include <charconv>

#include "data/utility_game.h"
#include "platform/log.h"
#include "platform/prefs.h"

using engine::PlayerPrefs::GetInt;
using engine::PlayerPrefs::SetInt;

namespace {

// An empty third part adds no trailing underscore: GARDEN, UNLOCK and SWING give
// "GARDEN_UNLOCK_SWING", while GARDEN and SWING alone give "GARDEN_SWING". These strings name
// saved values, so changing the format would lose track of existing ones.
std::string Join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s(a);
    s += '_';
    s += b;
    if (!c.empty()) {
        s += '_';
        s += c;
    }
    return s;
}

}  // namespace

// Any room name other than the two tested counts as the living room.
HousePosition DecorSlot::house() const {
    if (room == "GARDEN") return HousePosition::Garden;
    if (room == "BEDROOM") return HousePosition::BedRoom;
    return HousePosition::LivingRoom;
}

std::string DecorSlot::UnlockKey() const {
    return Join(room, "UNLOCK", slot);
}
std::string DecorSlot::OwnedKey(int n) const {
    return Join(room, slot, std::to_string(n));
}
std::string DecorSlot::UsedKey() const {
    return Join(room, slot, "USED");
}
std::string DecorSlot::OldKey() const {
    return Join(room, slot);
}

// The slot table expands here to the SLOT_ constants, so a slot added to the table appears in this
// list too. The list is built on the first call and lives until the program ends, so the reference
// can be kept.
const std::vector<DecorSlot>& PlayerDataPrefabs::DecorSlots() {
#define WH_DECOR_ENTRY(R, X) SLOT_##R##_##X,
    static const std::vector<DecorSlot> slots{WH_DECOR_SLOTS(WH_DECOR_ENTRY)};
#undef WH_DECOR_ENTRY
    return slots;
}

// Both names must match exactly, upper case included. The slot alone is not enough: POT, TABLE and
// CABINET each occur in two rooms.
std::optional<DecorSlot> PlayerDataPrefabs::FindSlot(std::string_view room, std::string_view slot) {
    for (const DecorSlot& s : DecorSlots())
        if (s.room == room && s.slot == slot) return s;
    return std::nullopt;
}

bool PlayerDataPrefabs::IsUnlocked(const DecorSlot& s) {
    return GetInt(s.UnlockKey(), 0) == 1;
}
void PlayerDataPrefabs::SetUnlocked(const DecorSlot& s, int value) {
    SetInt(s.UnlockKey(), value);
}
int PlayerDataPrefabs::Used(const DecorSlot& s) {
    return GetInt(s.UsedKey(), 0);
}
void PlayerDataPrefabs::SetUsed(const DecorSlot& s, int variant) {
    SetInt(s.UsedKey(), variant);
}

// Any non-zero flag counts as owned here, whereas IsUnlocked accepts only 1. Flags beyond variant
// 2 are not read.
std::vector<int> PlayerDataPrefabs::Owner(const DecorSlot& s) {
    std::vector<int> owned;
    for (int n = 1; n <= 2; ++n)
        if (GetInt(s.OwnedKey(n), 0) != 0) owned.push_back(n);
    return owned;
}

// Buying a second variant keeps the first: after Buy(s, 1) and Buy(s, 2), Owner gives {1, 2} and
// Used gives 2. Neither price nor earlier ownership is checked, so that is up to the caller.
void PlayerDataPrefabs::Buy(const DecorSlot& s, int n) {
    SetUsed(s, n);
    SetInt(s.OwnedKey(n), 1);
}

bool PlayerDataPrefabs::LIVINGROOM_UNLOCK_SPEAKTV() {
    return GetInt("LIVINGROOM_UNLOCK_SPEAKTV", 0) == 1;
}
void PlayerDataPrefabs::LIVINGROOM_UNLOCK_SPEAKTV(int value) {
    SetInt("LIVINGROOM_UNLOCK_SPEAKTV", value);
}
int PlayerDataPrefabs::LIVINGROOM_SPEAKTV() {
    return GetInt("LIVINGROOM_SPEAKTV", 0);
}
void PlayerDataPrefabs::LIVINGROOM_SPEAKTV(int value) {
    SetInt("LIVINGROOM_SPEAKTV", value);
}

bool PlayerDataPrefabs::CAT_OWNER_(int catId) {
    return GetInt("CAT_OWNER_" + std::to_string(catId), 0) == 1;
}
void PlayerDataPrefabs::CAT_OWNER_(int catId, int value) {
    SetInt("CAT_OWNER_" + std::to_string(catId), value);
}

// A cat missing from the table is left out even when its flag is set.
std::vector<int> PlayerDataPrefabs::CAT_OWNER(const std::vector<int>& catTable) {
    std::vector<int> owned;
    for (int id : catTable)
        if (CAT_OWNER_(id)) owned.push_back(id);
    return owned;
}

// Calling an empty std::function would throw, so until the table source is set this logs and
// returns an empty list. To the caller that looks the same as owning no cats.
std::vector<int> PlayerDataPrefabs::CAT_OWNER() {
    if (!catTableIds) {
        engine::Debug::LogWarning("CAT_OWNER: no cat table yet");
        return {};
    }
    return CAT_OWNER(catTableIds());
}

std::string FormatVector3(engine::Vector3 v) {
    return UtilityGame::Format("{0}|{1}|{2}", {v.x, v.y, v.z});
}

// Cuts one number off the front per round: "1.5|0|-2" gives 1.5 and leaves "0|-2", then 0, then
// -2. With "1|2" the bars run out in the second round, so the result is nullopt.
std::optional<engine::Vector3> ParseVector3(std::string_view text) {
    float parts[3];
    for (int i = 0; i < 3; ++i) {
        size_t bar = text.find('|');
        std::string_view piece = text.substr(0, bar);
        // The writer's form: plain decimals, or 1E-05 style for very small and large values.
        auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), parts[i]);
        // The number must fill its whole piece, so "1.5x" is refused, as are a leading space or
        // plus sign. The check comes before parts[i] is used, since a failed conversion leaves it
        // unset.
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size())
            return std::nullopt;
        if (bar == std::string_view::npos) {
            if (i < 2) return std::nullopt;
            text = {};
        } else {
            text = text.substr(bar + 1);
        }
    }
    return engine::Vector3{parts[0], parts[1], parts[2]};
}

std::optional<engine::Vector3> PlayerDataPrefabs::LAST_PLAYER_POS() {
    return ParseVector3(engine::PlayerPrefs::GetString("LAST_PLAYER_POS", ""));
}
void PlayerDataPrefabs::LAST_PLAYER_POS(engine::Vector3 value) {
    engine::PlayerPrefs::SetString("LAST_PLAYER_POS", FormatVector3(value));
}
std::optional<engine::Vector3> PlayerDataPrefabs::LAST_PLAYER_ROTATE() {
    return ParseVector3(engine::PlayerPrefs::GetString("LAST_PLAYER_ROTATE", ""));
}
void PlayerDataPrefabs::LAST_PLAYER_ROTATE(engine::Vector3 value) {
    engine::PlayerPrefs::SetString("LAST_PLAYER_ROTATE", FormatVector3(value));
}

HousePosition PlayerDataPrefabs::LAST_HOUSE_POSITION() {
    return HousePosition(GetInt("LAST_HOUSE_POSITION", int(HousePosition::LivingRoom)));
}
void PlayerDataPrefabs::LAST_HOUSE_POSITION(HousePosition value) {
    SetInt("LAST_HOUSE_POSITION", int(value));
}

bool PlayerDataPrefabs::PASS_MOVE_TUTORIAL() {
    return GetInt("PASS_MOVE_TUTORIAL", 0) == 1;
}
void PlayerDataPrefabs::PASS_MOVE_TUTORIAL(int value) {
    SetInt("PASS_MOVE_TUTORIAL", value);
}
// Both series counters start at 1. The setters store the value as given, so moving on by one
// level, or going back, is decided by the caller.
int PlayerDataPrefabs::VEXALUMO_LEVEL() {
    return GetInt("VEXALUMO_LEVEL", 1);
}
void PlayerDataPrefabs::VEXALUMO_LEVEL(int value) {
    SetInt("VEXALUMO_LEVEL", value);
}
int PlayerDataPrefabs::MARSHMALLOW_LEVEL() {
    return GetInt("MARSHMALLOW_LEVEL", 1);
}
void PlayerDataPrefabs::MARSHMALLOW_LEVEL(int value) {
    SetInt("MARSHMALLOW_LEVEL", value);
}
