/*
 * Gives null-tolerant access to the three room controllers and switches the level entrances on and
 * off. An entrance is the entry of an option list picked by a saved number. CloseEntrance works on
 * the object it is handed, while OpenEntrance looks the entrance up again, so it follows the saved
 * choice as it is at that moment.
 */
#include "house/room_access.h"

#include "data/player_data_prefabs.h"
#include "house/rooms/bed_room_controller.h"
#include "house/rooms/garden_controller.h"
#include "house/rooms/living_room_controller.h"
#include "house/rooms/room_layout.h"
#include "platform/collider2d.h"

namespace {
// `used` is a zero-based index: with three options 0 to 2 are accepted, while -1 or 3 gives
// nullptr instead of reading outside the list.
engine::GameObject* UsedOf(const rooms::ObjectList& ops, int used) {
    if (used < 0 || used >= int(ops.size())) return nullptr;
    return ops[used].Get();
}

// Covers colliders on child objects too; the `true` asks for inactive ones as well.
void SetColliders(engine::GameObject* entrance, bool enabled) {
    if (!entrance) return;
    for (auto* c : entrance->GetComponentsInChildren<engine::Collider2D>(true))
        c->SetEnabled(enabled);
}
}  // namespace

engine::GameObject* RoomGameObject(engine::Component* room) {
    return room ? room->gameObject() : nullptr;
}

// The garden has a single door, so a destination other than the living room yields nullptr.
engine::GameObject* RoomDoor(GardenController* room, HousePosition to) {
    if (!room || to != HousePosition::LivingRoom) return nullptr;
    return room->goToLivingRoom.Get();
}

engine::GameObject* RoomDoor(LivingRoomController* room, HousePosition to) {
    if (!room) return nullptr;
    if (to == HousePosition::Garden) return room->goToGarden.Get();
    if (to == HousePosition::BedRoom) return room->goToBedRoom.Get();
    return nullptr;
}

engine::GameObject* RoomDoor(BedRoomController* room, HousePosition to) {
    if (!room || to != HousePosition::LivingRoom) return nullptr;
    return room->goToLivingRoom.Get();
}

engine::GameObject* LivingRoomEntrance(LivingRoomController* room) {
    return room ? UsedOf(room->tvOps, PlayerDataPrefabs::LIVINGROOM_TV_USED()) : nullptr;
}

engine::GameObject* BedRoomEntrance(BedRoomController* room) {
    return room ? UsedOf(room->bedTableOps, PlayerDataPrefabs::BEDROOM_TABLE_USED()) : nullptr;
}

void CloseEntrance(LivingRoomController* room, engine::GameObject* entrance) {
    if (!room) return;
    // The timer is stopped before the hand is hidden, so it cannot bring the hand back afterwards.
    room->KillTimeHand();
    SetColliders(entrance, false);
    if (room->hand) room->hand->SetActive(false);
}

void CloseEntrance(BedRoomController* room, engine::GameObject* entrance) {
    if (!room) return;
    room->KillTimeHand();
    SetColliders(entrance, false);
    if (room->hand) room->hand->SetActive(false);
}

void OpenEntrance(LivingRoomController* room) {
    if (!room) return;
    SetColliders(LivingRoomEntrance(room), true);
    room->SetTimerHand();
}

void OpenEntrance(BedRoomController* room) {
    if (!room) return;
    SetColliders(BedRoomEntrance(room), true);
    room->SetTimerHand();
}

void RoomEdges(engine::GameObject* room, engine::GameObject*& left, engine::GameObject*& right) {
    // Both results are cleared first, so the caller cannot go on with the edges of a former room.
    // Each edge is looked up by itself, and one may be found without the other.
    left = right = nullptr;
    if (!room) return;
    if (engine::Transform* t = room->transform()->Find(room_layout::LEFT_EDGE))
        left = t->gameObject();
    if (engine::Transform* t = room->transform()->Find(room_layout::RIGHT_EDGE))
        right = t->gameObject();
}
