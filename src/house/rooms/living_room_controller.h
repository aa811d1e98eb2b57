// The living room: eleven décor slots, the TV that switches on from story level 11 and opens the
// trick puzzles, the doors to the garden and the bedroom, and the hint hand pointing at the TV.
#pragma once

#include <vector>

#include "core/game_types.h"
#include "core/singleton.h"
#include "house/rooms/room_common.h"
#include "platform/sprite.h"

class LivingRoomController : public SingletonMono<LivingRoomController> {
public:
    using ObjectRef = rooms::ObjectRef;
    using ObjectList = rooms::ObjectList;

    HousePosition housePosition = HousePosition::LivingRoom;

    ObjectRef tv;
    ObjectList tvOps;
    ObjectRef addTVButton;
    // The switched-on picture of TV variants 1, 2, ...
    std::vector<engine::SpriteRef> tvOns;
    ObjectRef sofa;
    ObjectList sofaOps;
    ObjectRef addSofaButton;
    ObjectRef table;
    ObjectList tableOps;
    ObjectRef addTableButton;
    ObjectRef cabinet;
    ObjectList cabinetOps;
    ObjectRef addCabinetButton;
    ObjectRef carpet;
    ObjectList carpetOps;
    ObjectRef addCarpetButton;
    ObjectRef catFood;
    ObjectList catFoodOps;
    ObjectRef addCatFoodButton;
    ObjectRef aquarium;
    ObjectList aquariumOps;
    ObjectRef addAquariumButton;
    ObjectRef catSit;
    ObjectList catSitOps;
    ObjectRef addCatSitButon;
    ObjectRef pot;
    ObjectList potOps;
    ObjectRef addPotButton;
    ObjectRef wall;
    ObjectList wallOps;
    ObjectRef addWallButton;
    ObjectRef floor;
    ObjectList floorOps;
    ObjectRef addFloorButton;

    ObjectRef hand;
    ObjectRef goToGarden;
    ObjectRef goToBedRoom;
    int timeHandId = -1;

    // Each slot from its saved keys; `selecting` empties its place while the choice is open.
    // With `isOn`, TV variants 1, 2, ... show their switched-on pictures.
    void SetTVState(bool selecting, bool isOn);
    void SetSofaState(bool selecting);
    void SetTableState(bool selecting);
    void SetCabinetState(bool selecting);
    void SetCarpetState(bool selecting);
    void SetCatFoodState(bool selecting);
    void SetAquariumState(bool selecting);
    void SetCatSitState(bool selecting);
    void SetPotState(bool selecting);
    void SetWallState(bool selecting);
    void SetFloorState(bool selecting);

    // The hand is shown LevelManager.waitTimeShowHand seconds from now, unless killed first.
    void SetTimerHand();
    void KillTimeHand();

    // Every slot from its saved keys, as the room shows them (also while it is hidden, so the
    // art of the room about to show is made for the décor it will show).
    void ShowDecor();
    // Shown: current room, décor, path finder, cats, doors, and the TV on from level 11.
    void OnEnable() override;
    void OnDisable() override;
};
