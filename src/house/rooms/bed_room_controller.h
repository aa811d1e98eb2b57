// The bedroom: four décor slots, the bedside table that opens the marshmallow levels, the door
// into the living room and the hint hand pointing at the table.
#pragma once

#include "core/game_types.h"
#include "core/singleton.h"
#include "house/rooms/room_common.h"

class BedRoomController : public SingletonMono<BedRoomController> {
public:
    using ObjectRef = rooms::ObjectRef;
    using ObjectList = rooms::ObjectList;

    HousePosition housePosition = HousePosition::BedRoom;

    ObjectRef bed;
    ObjectList bed_ops;
    ObjectRef addBedButton;
    ObjectRef bedTable;
    ObjectList bedTableOps;
    ObjectRef addBedTableButton;
    ObjectRef bedCurtain;
    ObjectList bedCurtainOps;
    ObjectRef bedCurtainButton;
    ObjectRef bedCabinet;
    ObjectList bedCabinetOps;
    ObjectRef addCabinetButton;

    ObjectRef hand;
    ObjectRef goToLivingRoom;
    int timeHandId = -1;

    // Each slot from its saved keys; `selecting` empties its place while the choice is open.
    void SetBedState(bool selecting);
    void SetTableState(bool selecting);
    void SetCurtainState(bool selecting);
    void SetCabinetState(bool selecting);

    // The hand is shown LevelManager.waitTimeShowHand seconds from now, unless killed first.
    void SetTimerHand();
    void KillTimeHand();

    // Every slot from its saved keys, as the room shows them (also while it is hidden).
    void ShowDecor();

    // Shown: current room, décor, hint hand and path finder, cats and the door.
    void OnEnable() override;
    void OnDisable() override;
};
