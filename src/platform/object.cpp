/*
 * Keeps a table of live objects so that an id can be checked without touching freed memory.
 * Construction claims a slot and destruction releases it for reuse, with the generation changing
 * at both steps.
 */
#include "platform/object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
};
// Main-thread only, like every scene object.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);  // slot 0 stays empty
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[index];
    s.object = this;
    // The first object gets slot 1, generation 1; its destruction makes that 2 and the slot's next
    // owner gets 3, so the old id no longer matches. Zero is skipped because it marks an empty id.
    if (++s.generation == 0) s.generation = 1;
    id_ = {index, s.generation};
}

Object::~Object() {
    auto& slots = Slots();
    Slot& s = slots[id_.index];
    s.object = nullptr;
    ++s.generation;  // invalidates every handle that still names this slot
    FreeSlots().push_back(id_.index);
}

Object* Object::Resolve(ObjectId id) {
    auto& slots = Slots();
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace engine
