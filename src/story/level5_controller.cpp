/*
 * Plays the TV chapter from one bubble to one board. Step1's bubble callback shows the add button,
 * Update waits for its tap while stepIndex is 1, and Step2 opens the board, whose win callback
 * leads through Step3 to the end of the script.
 */
#include "story/level5_controller.h"

#include "data/player_data_prefabs.h"
#include "house/rooms/living_room_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using namespace chapter;

void Level5Controller::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_TV(0);
    // No variant in use: a replayed chapter starts without a TV.
    PlayerDataPrefabs::LIVINGROOM_TV_USED(0);
    Stage(*this, HousePosition::LivingRoom, At(mcPos), kFacingRight);
    PutCameraX(At(mcPos).x + LIVING_ROOM_CAMERA_LEAD);
    Step1();
}

void Level5Controller::Step1() {
    OnStep();
    ThinkThen(*this, [this] {
        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            Idle(*this);
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_TV(1);
            if (LivingRoomController* room = LivingRoom()) {
                room->SetTVState(false, false);
                ShowAddButton(room->addTVButton.Get());
            }
            isPlayable = true;
        });
    });
}

void Level5Controller::Update() {
    if (stepIndex != 1) return;
    LivingRoomController* room = LivingRoom();
    // Without a living room the tap check gets a null button.
    if (TakeTap(*this, room ? room->addTVButton.Get() : nullptr)) Step2();
}

void Level5Controller::Step2() {
    isPlayable = false;
    // The board covers the room (it lifts its own tiles above the furniture); the MC would stand
    // in front of them.
    StartBoard(
        *this, stepIndex, Aside::MC, [this] { Step3(); }, nullptr);
    // Comes after StartBoard, which therefore receives index 1. The move to 2 also makes Update
    // return at its step test, so the add button is no longer polled.
    OnStep();
}

void Level5Controller::Step3() {
    // A win that FirstWin turns down stops here, so the board is closed and the script finished
    // once.
    if (!FirstWin()) return;
    EndBoard(*this, Aside::MC);
    FinishScript();
}

void Level5Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetTVState(true, false);
        },
        {bubbleChat2}, ItemType::TV, std::move(finish));
}

WH_REGISTER_COMPONENT(Level5Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level5Controller::mcPos);
    // Bound like the other fields although no method here reads it.
    f.Field("matchParent", &Level5Controller::matchParent);
}
