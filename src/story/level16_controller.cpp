/*
 * Plays a bedroom chapter in which nobody walks: the MC and the cat turn round, the camera pans to
 * the right, and a bubble leads to the offer of the table. The offer raises isPlayable, which lets
 * Update pass a tap on the add button to Step2. The board's callback then runs Step3, which puts
 * the board away and ends the script, and Celebrate shows the table as owned.
 */
#include "story/level16_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level16Controller::StartLevel() {
    LevelBase::StartLevel();
    PlayerDataPrefabs::BEDROOM_UNLOCK_TABLE(0);
    // No variant in use: a replayed chapter starts without a dressing table.
    PlayerDataPrefabs::BEDROOM_TABLE_USED(0);
    Stage(*this, HousePosition::BedRoom, At(mcPos), kFacingLeft);
    StageCat(At(catPos));
    // The view starts at the left edge so that the pan in Step1 has room to travel.
    SetCameraX(LeftEdgeX());
    Step1();
}

void Level16Controller::Step1() {
    OnStep();
    Idle(*this, true);
    if (MCCatController* cat = StoryCat())
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catPos), kFacingLeft);
    Extensions::StartDelayMethod(this, 0.5f, [this] {
        MCController* mc = mcController.Get();
        if (mc) mc->transform()->localEulerAngles = kFacingRight;
        if (MCCatController* cat = StoryCat()) cat->transform()->localEulerAngles = kFacingRight;
        Vector3 cam = CameraAt();
        // The +3 applies to either base, the MC or, without him, the camera. With the MC at x 2
        // and the camera at -4, the target is 5 and the distance 9, so the pan lasts 9 *
        // walkSpeed.
        float x = (mc ? mc->transform()->position().x : cam.x) + 3;
        float d = Vector3::Distance(cam, {x, cam.y, cam.z});
        PanCameraX(this, x, d * MCController::walkSpeed, [this] {
            Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
                PlayerDataPrefabs::BEDROOM_UNLOCK_TABLE(1);
                if (BedRoomController* room = BedRoom()) {
                    room->SetTableState(false);
                    // The room keeps its add buttons hidden; the offer is what shows one.
                    SetShown(room->addBedTableButton.Get(), true);
                }
                isPlayable = true;
            });
        });
    });
}

void Level16Controller::Update() {
    BedRoomController* room = BedRoom();
    if (!TakeTap(*this, room ? room->addBedTableButton.Get() : nullptr)) return;
    // Lowered before the board starts, so the offer is closed once its tap has been taken.
    isPlayable = false;
    Step2();
}

void Level16Controller::Step2() {
    OnStep();
    // OnStep has already run here, so 1 is taken off to give the board the index from before it.
    StartBoard(
        *this, stepIndex - 1, Aside::Room, [this] { Step3(); }, nullptr);
}

void Level16Controller::Step3() {
    if (!FirstWin()) return;
    EndBoard(*this, Aside::Room);
    FinishScript();
}

void Level16Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (BedRoomController* room = BedRoom()) room->SetTableState(true);
        },
        {bubbleChat2}, ItemType::BedRoomTable, std::move(finish));
}

WH_REGISTER_COMPONENT(Level16Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level16Controller::mcPos);
    f.Field("catPos", &Level16Controller::catPos);
}
