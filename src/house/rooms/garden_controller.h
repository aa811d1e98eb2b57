// The garden: four décor slots and the door into the living room.
#pragma once

#include "core/game_types.h"
#include "core/singleton.h"
#include "house/rooms/room_common.h"

class GardenController : public SingletonMono<GardenController> {
public:
    using ObjectRef = rooms::ObjectRef;
    using ObjectList = rooms::ObjectList;

    HousePosition housePosition = HousePosition::Garden;

    ObjectRef swing;
    ObjectList swingOps;
    ObjectRef addSwingButton;
    ObjectRef swimmingPool;
    ObjectList swimmingPoolOps;
    ObjectRef addSwimmingPoolButton;
    ObjectRef lamp;
    ObjectList lampOps;
    ObjectRef addLampButton;
    ObjectRef pot;
    ObjectList potOps;
    ObjectRef addPotButton;

    ObjectRef goToLivingRoom;

    // Each slot from its saved keys; `selecting` empties its place while the choice is open.
    void SetSwingState(bool selecting);
    void SetSwimmingPoolState(bool selecting);
    void SetLampState(bool selecting);
    void SetPotState(bool selecting);

    // Every slot from its saved keys, as the room shows them (also while it is hidden).
    void ShowDecor();

    // Shown: current room, décor, path finder, cats and the door.
    void OnEnable() override;
};
