#include "house/test_room_choice.h"

#include "data/player_data_prefabs.h"

namespace {

// Chapter 14 + k against chapter 6 + k: the second block's two forms open the first's items.
struct VariantPair {
    int level;
    DecorSlot usual;    // opened by the chapter's usual form
    DecorSlot variant;  // opened by its test-room variant
};

using P = PlayerDataPrefabs;
constexpr VariantPair kSecondBlock[] = {
    {14, P::SLOT_BEDROOM_BED, P::SLOT_GARDEN_SWING},
    {15, P::SLOT_BEDROOM_CURTAIN, P::SLOT_GARDEN_SWIMMINGPOOL},
    {16, P::SLOT_BEDROOM_TABLE, P::SLOT_GARDEN_LAMP},
    {17, P::SLOT_BEDROOM_CABINET, P::SLOT_GARDEN_POT},
};

// Exactly one of the two open: the form that opens the other one. Otherwise (both open after
// a run killed inside the chapter, or neither) the segment decides.
bool OpenTheClosedOne(const DecorSlot& usual, const DecorSlot& variant, bool segmentWants) {
    bool usualOpen = P::IsUnlocked(usual), variantOpen = P::IsUnlocked(variant);
    if (usualOpen != variantOpen) return usualOpen;
    return segmentWants;
}

}  // namespace

bool PlayTestRoomVariant(int level, bool segmentWantsVariant) {
    bool hasVariant = (level >= 6 && level <= 10) || (level >= 14 && level <= 18);
    if (!hasVariant) return false;
    // Chapter 10 goes on in chapter 9's form: the variant opened the bedroom cabinet, the usual
    // form the garden's pot (the same test as the second block's, with the pair turned round).
    if (level == 10)
        return OpenTheClosedOne(P::SLOT_BEDROOM_CABINET, P::SLOT_GARDEN_POT, segmentWantsVariant);
    for (const VariantPair& p : kSecondBlock)
        if (p.level == level) return OpenTheClosedOne(p.usual, p.variant, segmentWantsVariant);
    return segmentWantsVariant;
}
