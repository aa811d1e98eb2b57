/*
 * Draws the garden from the saved décor keys and opens its way out once the story is over. The
 * four slot setters differ only in data: each packs a label, a save slot, a root and a variant
 * list into one item and leaves the work to the shared refresh. Showing the room redraws all four
 * before cats and door are set.
 */
#include "house/rooms/garden_controller.h"

#include "platform/prefab_fields.h"

namespace {
constexpr const char* kRoom = "Garden";
using P = PlayerDataPrefabs;
}  // namespace

void GardenController::SetSwingState(bool selecting) {
    rooms::RefreshItem(kRoom, {"swing", P::SLOT_GARDEN_SWING, &swing, &swingOps}, selecting);
}
void GardenController::SetSwimmingPoolState(bool selecting) {
    rooms::RefreshItem(
        kRoom, {"swimming pool", P::SLOT_GARDEN_SWIMMINGPOOL, &swimmingPool, &swimmingPoolOps},
        selecting);
}
void GardenController::SetLampState(bool selecting) {
    rooms::RefreshItem(kRoom, {"lamp", P::SLOT_GARDEN_LAMP, &lamp, &lampOps}, selecting);
}
void GardenController::SetPotState(bool selecting) {
    rooms::RefreshItem(kRoom, {"pot", P::SLOT_GARDEN_POT, &pot, &potOps}, selecting);
}

void GardenController::ShowDecor() {
    SetSwingState(false);
    SetSwimmingPoolState(false);
    SetLampState(false);
    SetPotState(false);
}

void GardenController::OnEnable() {
    rooms::SetCurrentHousePosition(housePosition);
    ShowDecor();
    // Read once, so the path finder, the cats and the door all follow the same answer during one
    // showing.
    bool storyFinished = rooms::StoryFinished();
    if (storyFinished) rooms::ActivePathFinder(housePosition);
    rooms::ShowRoomCats(housePosition, storyFinished);
    rooms::ShowDoors({goToLivingRoom}, storyFinished);
}

// The strings are the registered field names and stand apart from the C++ members, so renaming a
// member leaves them unchanged.
WH_REGISTER_COMPONENT(GardenController, f) {
    using C = GardenController;
    f.Field("housePosition", &C::housePosition);
    f.Field("swing", &C::swing).Field("swingOps", &C::swingOps);
    f.Field("addSwingButton", &C::addSwingButton);
    f.Field("swimmingPool", &C::swimmingPool).Field("swimmingPoolOps", &C::swimmingPoolOps);
    f.Field("addSwimmingPoolButton", &C::addSwimmingPoolButton);
    f.Field("lamp", &C::lamp)
        .Field("lampOps", &C::lampOps)
        .Field("addLampButton", &C::addLampButton);
    f.Field("pot", &C::pot).Field("potOps", &C::potOps).Field("addPotButton", &C::addPotButton);
    f.Field("goToLivingRoom", &C::goToLivingRoom);
}
