/*
 * Plays a one-room chapter: the camera pans, the cat runs off while the MC talks, and the add
 * button is offered. StartLevel() clears the table's flags and Step1() sets the unlock flag again
 * just before the offer; a tap seen in Update() then opens the board through its InitGameplay
 * host. The host's win callback is Step3(), which ends the board and goes on to FinishScript(),
 * and Celebrate() supplies the ending's own parts.
 */
#include "story/level2_controller.h"

#include <string>

#include "core/game_manager.h"
#include "core/utils.h"
#include "data/player_data_prefabs.h"
#include "house/bubble_controller.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/choose_item_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"
#include "story/init_gameplay.h"

using engine::Vector3;

using namespace chapter;

void Level2Controller::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_TABLE(0);
    // No variant in use: a replayed chapter starts without a table.
    PlayerDataPrefabs::LIVINGROOM_TABLE_USED(0);
    Stage(*this, HousePosition::LivingRoom, At(mcPos), {0, 0, 0});
    if (MCCatController* cat = StoryCat()) {
        cat->gameObject()->SetActive(true);
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catPos), {0, 0, 0});
    }
    Step1();
}

void Level2Controller::Step1() {
    OnStep();
    CameraMoveController* cam = CameraMoveController::Existing();
    // Held in a variable because it can start in two ways: at once when there is no camera
    // controller, or when the pan completes.
    auto afterCamera = [this] {
        ThinkThen(*this, [this] {
            if (MCCatController* cat = StoryCat()) {
                cat->ChangeAnimation(MCCatAnimType::Run, true, At(catPos), {0, 0, 0});
                float d = Vector3::Distance(At(catPos), At(catEndPos));
                engine::Tween::Move(cat->transform(), At(catEndPos), d * MCController::runSpeed)
                    .SetLink(this)
                    .OnComplete([] {
                        if (MCCatController* c = StoryCat()) c->gameObject()->SetActive(false);
                    });
            }
            // The bubbles do not wait for the cat's run, whose end just hides the cat, so the talk
            // goes on even when there is no cat.
            SayInTurn(*this, {bubbleChat1, bubbleChat2}, [this] {
                if (MCController* mc = mcController.Get()) mc->PlayAnimation("Idle", true);
                PlayerDataPrefabs::LIVINGROOM_UNLOCK_TABLE(1);
                if (LivingRoomController* room = LivingRoom()) {
                    room->SetTableState(false);
                    // The room keeps its add buttons hidden; the offer is what shows one.
                    if (engine::GameObject* add = room->addTableButton.Get()) add->SetActive(true);
                }
                isPlayable = true;
            });
        });
    };
    if (!cam) {
        afterCamera();
        return;
    }
    Vector3 at = cam->transform()->position();
    // The pan lasts a fixed 2 * walkSpeed, whatever the distance to the target, and leaves the
    // camera's y and z as they are.
    engine::Tween::Move(cam->transform(), {At(mcPos).x + 2, at.y, at.z},
                        2 * MCController::walkSpeed)
        .SetLink(this)
        .OnComplete(afterCamera);
}

void Level2Controller::Update() {
    LivingRoomController* room = LivingRoom();
    if (TakeTap(*this, room ? room->addTableButton.Get() : nullptr)) Step2();
}

void Level2Controller::Step2() {
    isPlayable = false;
    // The board covers the room; the MC would stand in front of its pieces.
    StepAside(*this, Aside::MC, true);
    // stepIndex is used before OnStep() below moves it on; at 1 the list needs at least two
    // entries. An index past the end, an empty reference and an object without InitGameplay all
    // give a null host and the logged error.
    engine::GameObject* step =
        stepIndex < int(stepObjs.size()) ? stepObjs[size_t(stepIndex)].Get() : nullptr;
    InitGameplay* host = step ? step->GetComponent<InitGameplay>() : nullptr;
    if (host) {
        // The callback is set before Init(), so the win handler is in place when the board starts.
        host->SetCallback([this] { Step3(); }, nullptr);
        host->Init();
    } else {
        engine::Debug::LogError("Level2Controller: the mini-game step has no host");
    }
    OnStep();
}

void Level2Controller::Step3() {
    if (!FirstWin()) return;
    // Aside::MC has to match the value given to StepAside() in Step2().
    EndBoard(*this, Aside::MC);
    FinishScript();
}

void Level2Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetTableState(true);
        },
        {bubbleChat3}, ItemType::Table, std::move(finish));
}

WH_REGISTER_COMPONENT(Level2Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level2Controller::mcPos);
    f.Field("catPos", &Level2Controller::catPos);
    f.Field("catEndPos", &Level2Controller::catEndPos);
    f.Field("matchParent", &Level2Controller::matchParent);
}
