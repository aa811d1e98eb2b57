/*
 * Plays a one-room chapter as a chain of callbacks: StartLevel() resets the aquarium flags and
 * places the MC, the cat and the camera, and Step1() pans, talks and then offers the add button.
 * From there Update() waits for a tap, which opens the board, and the board's win callback ends it
 * and calls FinishScript(). isPlayable goes true when the offer stands and false on the tap.
 */
#include "story/level19_controller.h"

#include <cmath>

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level19Controller::StartLevel() {
    LevelBase::StartLevel();
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_AQUARIUM(0);
    // No variant in use: a replayed chapter starts without an aquarium.
    PlayerDataPrefabs::LIVINGROOM_AQUARIUM_USED(0);
    Stage(*this, HousePosition::LivingRoom, At(mcPos), kFacingLeft);
    StageCat(At(catPos));
    SetCameraX(At(mcPos).x - 3);
    Step1();
}

void Level19Controller::Step1() {
    OnStep();
    if (MCController* mc = mcController.Get()) {
        mc->PlayAnimation("Idle", true);
        mc->setShooesSkin(MCController::SHOES_WALK);
    }
    if (MCCatController* cat = StoryCat())
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catPos), kFacingLeft);
    Extensions::StartDelayMethod(this, 0.5f, [this] {
        if (MCCatController* cat = StoryCat())
            cat->ChangeAnimation(MCCatAnimType::Finish, true, At(catPos), kFacingLeft);
        float x = At(mcPos).x + 3;
        // walkSpeed is used as seconds per unit, so distance times walkSpeed gives the time: from
        // camera x 1 to target x 7 the pan covers 6 units and lasts 6 * walkSpeed. fabs keeps the
        // time positive for a pan either way.
        float seconds = std::fabs(x - CameraAt().x) * MCController::walkSpeed;
        PanCameraX(this, x, seconds, [this] {
            if (MCController* mc = mcController.Get())
                mc->transform()->localEulerAngles = kFacingRight;
            Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
                PlayerDataPrefabs::LIVINGROOM_UNLOCK_AQUARIUM(1);
                if (LivingRoomController* room = LivingRoom()) {
                    room->SetAquariumState(false);
                    // The room keeps its add buttons hidden; the offer is what shows one.
                    SetShown(room->addAquariumButton.Get(), true);
                }
                isPlayable = true;
            });
        });
    });
}

void Level19Controller::Update() {
    LivingRoomController* room = LivingRoom();
    if (!TakeTap(*this, room ? room->addAquariumButton.Get() : nullptr)) return;
    isPlayable = false;
    Step2();
}

void Level19Controller::Step2() {
    // stepIndex is read here before OnStep() moves it on; swapping the two calls would hand
    // StartBoard() the next index.
    StartBoard(
        *this, stepIndex, Aside::Room, [this] { Step3(); }, nullptr);
    OnStep();
}

void Level19Controller::Step3() {
    if (!FirstWin()) return;
    EndBoard(*this, Aside::Room);
    FinishScript();
}

void Level19Controller::Celebrate(std::function<void()> finish) {
    // The prefix is needed to reach the shared helper, as a bare Celebrate would find this member
    // function first.
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetAquariumState(true);
        },
        {bubbleChat2}, ItemType::Aquarium, std::move(finish));
}

WH_REGISTER_COMPONENT(Level19Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level19Controller::mcPos);
    f.Field("catPos", &Level19Controller::catPos);
}
