/*
 * Keeps the bedroom's décor in step with the player's saved choices and sets the room up each time
 * it is shown. Each slot setter hands its place, its variants and its save slot to the shared
 * helpers in rooms, so the class itself holds little beyond the wiring. OnEnable drives the whole
 * sequence, and OnDisable cancels the hint timer that it may have started through timeHandId.
 */
#include "house/rooms/bed_room_controller.h"

#include "platform/prefab_fields.h"

namespace {
constexpr const char* kRoom = "BedRoom";
using P = PlayerDataPrefabs;
}  // namespace

void BedRoomController::SetBedState(bool selecting) {
    rooms::RefreshItem(kRoom, {"bed", P::SLOT_BEDROOM_BED, &bed, &bed_ops}, selecting);
}
void BedRoomController::SetTableState(bool selecting) {
    rooms::RefreshItem(kRoom, {"table", P::SLOT_BEDROOM_TABLE, &bedTable, &bedTableOps}, selecting);
}
void BedRoomController::SetCurtainState(bool selecting) {
    rooms::RefreshItem(kRoom, {"curtain", P::SLOT_BEDROOM_CURTAIN, &bedCurtain, &bedCurtainOps},
                       selecting);
}
void BedRoomController::SetCabinetState(bool selecting) {
    // The item is named "wardrobe" here although the field, the slot and the method say cabinet;
    // the two words mean the same piece.
    rooms::RefreshItem(kRoom, {"wardrobe", P::SLOT_BEDROOM_CABINET, &bedCabinet, &bedCabinetOps},
                       selecting);
}

void BedRoomController::SetTimerHand() {
    rooms::SetTimerHand(hand, timeHandId);
}
void BedRoomController::KillTimeHand() {
    rooms::KillTimeHand(timeHandId);
}

void BedRoomController::ShowDecor() {
    SetBedState(false);
    SetTableState(false);
    SetCurtainState(false);
    SetCabinetState(false);
}

void BedRoomController::OnEnable() {
    rooms::SetCurrentHousePosition(housePosition);
    ShowDecor();
    bool storyFinished = rooms::StoryFinished();
    // The hint hand and the path finder serve free play, so they start only after the story; the
    // cats and the door are handled either way and receive the flag.
    if (storyFinished) {
        SetTimerHand();
        rooms::ActivePathFinder(housePosition);
    }
    rooms::ShowRoomCats(housePosition, storyFinished);
    rooms::ShowDoors({goToLivingRoom}, storyFinished);
}

// Without this a pending timer could still show the hand after the room is hidden.
void BedRoomController::OnDisable() {
    KillTimeHand();
}

WH_REGISTER_COMPONENT(BedRoomController, f) {
    using C = BedRoomController;
    f.Field("housePosition", &C::housePosition);
    f.Field("bed", &C::bed).Field("bed_ops", &C::bed_ops).Field("addBedButton", &C::addBedButton);
    f.Field("bedTable", &C::bedTable).Field("bedTableOps", &C::bedTableOps);
    f.Field("addBedTableButton", &C::addBedTableButton);
    f.Field("bedCurtain", &C::bedCurtain).Field("bedCurtainOps", &C::bedCurtainOps);
    f.Field("bedCurtainButton", &C::bedCurtainButton);
    f.Field("bedCabinet", &C::bedCabinet).Field("bedCabinetOps", &C::bedCabinetOps);
    f.Field("addCabinetButton", &C::addCabinetButton);
    f.Field("hand", &C::hand);
    f.Field("goToLivingRoom", &C::goToLivingRoom);
    f.Field("timeHandId", &C::timeHandId);
}
