/*
 * Draws the living room from the saved décor keys, switches the TV on by story level and runs the
 * hint hand's timer. The slot setters hand their data to the shared refresh, and only the TV's
 * goes further, using the refresh's answer to decide whether to change sprites. Showing the room
 * first draws the décor with isOn false, then applies the story state, and ends with a second TV
 * refresh that knows the level. The timer id is shared by starting and killing, and hiding the
 * room kills it.
 */
#include "house/rooms/living_room_controller.h"

#include <string>

#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/sprite_fields.h"

namespace {
constexpr const char* kRoom = "LivingRoom";
// Inclusive: level 10 leaves isOn false, level 11 makes it true.
constexpr int kTvOnFromLevel = 11;
using P = PlayerDataPrefabs;
}  // namespace

// A locked TV ends here, since the refresh answers true only for an unlocked slot. With isOn false
// the sprites are left as they are; nothing in this method puts a switched-off picture back.
void LivingRoomController::SetTVState(bool selecting, bool isOn) {
    if (!rooms::RefreshItem(kRoom, {"tv", P::SLOT_LIVINGROOM_TV, &tv, &tvOps}, selecting)) return;
    if (!isOn) return;
    // Starts at 1 because variant 0 is the empty place and has no switched-on picture. Every
    // variant gets its picture, not just the one in use. With three tvOps, tvOps[1] takes tvOns[0]
    // and tvOps[2] takes tvOns[1].
    for (size_t i = 1; i < tvOps.size(); ++i) {
        engine::GameObject* op = tvOps[i].Get();
        if (!op) continue;  // already reported by the refresh
        auto* renderer = op->GetComponent<engine::SpriteRenderer>();
        // The index i - 1 cannot wrap below zero because i starts at 1. A missing renderer or too
        // short a tvOns costs only this variant its picture; the loop goes on.
        if (!renderer || i - 1 >= tvOns.size()) {
            engine::Debug::LogWarning(std::string(kRoom) +
                                      " tv: no switched-on picture for variant " +
                                      std::to_string(i));
            continue;
        }
        renderer->sprite = tvOns[i - 1];
    }
}

void LivingRoomController::SetSofaState(bool selecting) {
    rooms::RefreshItem(kRoom, {"sofa", P::SLOT_LIVINGROOM_SOFA, &sofa, &sofaOps}, selecting);
}
void LivingRoomController::SetTableState(bool selecting) {
    rooms::RefreshItem(kRoom, {"table", P::SLOT_LIVINGROOM_TABLE, &table, &tableOps}, selecting);
}
void LivingRoomController::SetCabinetState(bool selecting) {
    rooms::RefreshItem(kRoom, {"cabinet", P::SLOT_LIVINGROOM_CABINET, &cabinet, &cabinetOps},
                       selecting);
}
void LivingRoomController::SetCarpetState(bool selecting) {
    rooms::RefreshItem(kRoom, {"carpet", P::SLOT_LIVINGROOM_CARPET, &carpet, &carpetOps},
                       selecting);
}
void LivingRoomController::SetCatFoodState(bool selecting) {
    rooms::RefreshItem(kRoom, {"cat food", P::SLOT_LIVINGROOM_CATFOOD, &catFood, &catFoodOps},
                       selecting);
}
void LivingRoomController::SetAquariumState(bool selecting) {
    rooms::RefreshItem(kRoom, {"aquarium", P::SLOT_LIVINGROOM_AQUARIUM, &aquarium, &aquariumOps},
                       selecting);
}
void LivingRoomController::SetCatSitState(bool selecting) {
    rooms::RefreshItem(kRoom, {"cat seat", P::SLOT_LIVINGROOM_CATSIT, &catSit, &catSitOps},
                       selecting);
}
void LivingRoomController::SetPotState(bool selecting) {
    rooms::RefreshItem(kRoom, {"pot", P::SLOT_LIVINGROOM_POT, &pot, &potOps}, selecting);
}
void LivingRoomController::SetWallState(bool selecting) {
    rooms::RefreshItem(kRoom, {"wall", P::SLOT_LIVINGROOM_WALL, &wall, &wallOps}, selecting);
}
void LivingRoomController::SetFloorState(bool selecting) {
    rooms::RefreshItem(kRoom, {"floor", P::SLOT_LIVINGROOM_FLOOR, &floor, &floorOps}, selecting);
}

// The id is passed by reference, so the shared helper can store the new timer in the same member
// that KillTimeHand later reads.
void LivingRoomController::SetTimerHand() {
    rooms::SetTimerHand(hand, timeHandId);
}
void LivingRoomController::KillTimeHand() {
    rooms::KillTimeHand(timeHandId);
}

void LivingRoomController::ShowDecor() {
    // Called by itself, this sets no switched-on picture; OnEnable adds that in its last step.
    SetTVState(false, false);
    SetSofaState(false);
    SetTableState(false);
    SetCabinetState(false);
    SetCarpetState(false);
    SetAquariumState(false);
    SetCatFoodState(false);
    SetCatSitState(false);
    SetPotState(false);
    SetWallState(false);
    SetFloorState(false);
}

void LivingRoomController::OnEnable() {
    rooms::SetCurrentHousePosition(housePosition);
    ShowDecor();
    int level = rooms::CurrentLevel();
    bool storyFinished = rooms::StoryFinished();
    // The hand and the path finder start only after the story, which is also when the two doors
    // are shown.
    if (storyFinished) {
        SetTimerHand();
        rooms::ActivePathFinder(housePosition);
    }
    rooms::ShowRoomCats(housePosition, storyFinished);
    rooms::ShowDoors({goToGarden, goToBedRoom}, storyFinished);
    // Must come after ShowDecor, which refreshes the TV with isOn false. This second refresh
    // repeats the same slot state and adds the pictures when the level allows.
    SetTVState(false, level >= kTvOnFromLevel);
}

void LivingRoomController::OnDisable() {
    // Without this, a timer started by OnEnable could still fire and show the hand after the room
    // was hidden.
    KillTimeHand();
}

WH_REGISTER_COMPONENT(LivingRoomController, f) {
    using C = LivingRoomController;
    f.Field("housePosition", &C::housePosition);
    f.Field("tv", &C::tv).Field("tvOps", &C::tvOps).Field("addTVButton", &C::addTVButton);
    f.Field("tvOns", &C::tvOns);
    f.Field("sofa", &C::sofa)
        .Field("sofaOps", &C::sofaOps)
        .Field("addSofaButton", &C::addSofaButton);
    f.Field("table", &C::table).Field("tableOps", &C::tableOps);
    f.Field("addTableButton", &C::addTableButton);
    f.Field("cabinet", &C::cabinet).Field("cabinetOps", &C::cabinetOps);
    f.Field("addCabinetButton", &C::addCabinetButton);
    f.Field("carpet", &C::carpet).Field("carpetOps", &C::carpetOps);
    f.Field("addCarpetButton", &C::addCarpetButton);
    f.Field("catFood", &C::catFood).Field("catFoodOps", &C::catFoodOps);
    f.Field("addCatFoodButton", &C::addCatFoodButton);
    f.Field("aquarium", &C::aquarium).Field("aquariumOps", &C::aquariumOps);
    f.Field("addAquariumButton", &C::addAquariumButton);
    f.Field("catSit", &C::catSit).Field("catSitOps", &C::catSitOps);
    // Spelled with one t in both the string and the member; the string is the registered name.
    f.Field("addCatSitButon", &C::addCatSitButon);
    f.Field("pot", &C::pot).Field("potOps", &C::potOps).Field("addPotButton", &C::addPotButton);
    f.Field("wall", &C::wall)
        .Field("wallOps", &C::wallOps)
        .Field("addWallButton", &C::addWallButton);
    f.Field("floor", &C::floor).Field("floorOps", &C::floorOps);
    f.Field("addFloorButton", &C::addFloorButton);
    f.Field("hand", &C::hand);
    f.Field("goToGarden", &C::goToGarden).Field("goToBedRoom", &C::goToBedRoom);
    f.Field("timeHandId", &C::timeHandId);
}
