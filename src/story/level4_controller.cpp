/*
 * Plays the carpet chapter as a chain of callbacks. StartLevel clears the saved carpet flags and
 * stages the room, Step1 ends by showing the add button, and Update turns a tap on that button
 * into Step2. From then on Update feeds Scrub until the floor counts as clean and Step3 ends the
 * script. Update picks its action from stepIndex, which OnStep moves on, and does nothing while
 * isPlayable is false.
 */
#include "story/level4_controller.h"

#include "data/player_data_prefabs.h"
#include "house/rooms/living_room_controller.h"
#include "platform/camera.h"
#include "platform/destructible.h"
#include "platform/input.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using namespace chapter;

namespace {

engine::GameObject* AddCarpetButton() {
    LivingRoomController* room = LivingRoom();
    return room ? room->addCarpetButton.Get() : nullptr;
}

}  // namespace

void Level4Controller::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_CARPET(0);
    // No variant in use: a replayed chapter starts without a carpet.
    PlayerDataPrefabs::LIVINGROOM_CARPET_USED(0);
    Stage(*this, HousePosition::LivingRoom, At(mcPos), kFacingRight);
    PutCameraX(At(mcPos).x + LIVING_ROOM_CAMERA_LEAD);
    Step1();
}

void Level4Controller::Step1() {
    OnStep();
    ThinkThen(*this, [this] {
        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            Idle(*this);
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_CARPET(1);
            if (LivingRoomController* room = LivingRoom()) {
                room->SetCarpetState(false);
                ShowAddButton(room->addCarpetButton.Get());
            }
            // Set last, so Update reacts to taps only after the button has been offered.
            isPlayable = true;
        });
    });
}

void Level4Controller::Update() {
    if (!isPlayable) return;
    engine::GameObject* add = AddCarpetButton();
    if (stepIndex == 1 && Tapped(add)) {
        Step2();
        // Step2 has just hidden the button and moved stepIndex to 2, so without this return the
        // same tap would already scrub in this frame.
        return;
    }
    // The floor is mopped only once the carpet's button is gone.
    if (stepIndex == SCRUB_STEP && !(add && add->activeInHierarchy())) Scrub();
}

void Level4Controller::Step2() {
    if (engine::GameObject* add = AddCarpetButton()) add->SetActive(false);
    OnStep();
    isPlayable = true;
}

void Level4Controller::Scrub() {
    if (cleaned_ || !engine::Input::GetMouseButton(0)) return;
    engine::Vector2 screen = engine::Input::mousePosition();
    engine::Camera* camera = engine::Camera::main();
    engine::Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                                   : engine::Camera::ScreenToWorldOnPlane(screen);
    // The depth is forced to 0 so the mop stays in the plane of the room whatever z the camera
    // conversion gives.
    if (stampMop) stampMop->transform()->SetPosition({world.x, world.y, 0});
    Stamp(screen, screen);
    // The remaining alpha is compared with a small margin instead of exact zero: 0.00005 ends the
    // step, 0.001 does not. cleaned_ goes up first, so Step3 is entered once.
    if (destructible && destructible->RemainingAlpha() < 0.0001f) {
        cleaned_ = true;
        Step3();
    }
}

void Level4Controller::Step3() {
    OnStep();
    isPlayable = false;
    FinishScript();
}

void Level4Controller::Celebrate(std::function<void()> finish) {
    // The namespace must be spelled out, as the member of the same name hides the helper inside
    // this class.
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetCarpetState(true);
        },
        {bubbleChat2}, ItemType::Carpet, std::move(finish));
}

WH_REGISTER_COMPONENT(Level4Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level4Controller::mcPos);
    f.Field("stampMop", &Level4Controller::stampMop);
}
