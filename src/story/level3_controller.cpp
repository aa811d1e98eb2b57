#include "story/level3_controller.h"

#include "data/player_data_prefabs.h"
#include "house/bubble_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/prefab_fields.h"
#include "platform/ui.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using namespace chapter;

void Level3Controller::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_CABINET(0);
    // No variant in use: a replayed chapter starts without a cabinet.
    PlayerDataPrefabs::LIVINGROOM_CABINET_USED(0);
    // The cat stays hidden: it is the one hiding.
    Stage(*this, HousePosition::LivingRoom, At(mcPos), kFacingRight);
    PutCameraX(At(mcPos).x + LIVING_ROOM_CAMERA_LEAD);
    Step1();
}

void Level3Controller::Step1() {
    OnStep();
    ThinkThen(*this, [this] {
        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            // Answered through its button, not by a tap on the bubble.
            Bubble(BubbleType::FindCatBubble, bubbleChat2, nullptr);
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_CABINET(1);
            findCatOpen_ = true;
            isPlayable = true;
            if (findCatHooked_ || BubbleController::IsNull()) return;
            engine::GameObject* button = BubbleController::Instance()->findCatButton.Get();
            auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
            if (!b) {
                engine::Debug::LogWarning("Level3Controller: the find-cat bubble has no button");
                return;
            }
            findCatHooked_ = true;
            // The button belongs to the bubbles and outlives the chapter: a weak hold.
            b->onClick.AddListener([self = engine::Ref<Level3Controller>(this)] {
                if (self) self->OnFindCat();
            });
        });
    });
}

void Level3Controller::OnFindCat() {
    if (!isPlayable || !findCatOpen_) return;
    findCatOpen_ = false;
    isPlayable = false;
    if (!BubbleController::IsNull()) BubbleController::Instance()->HideBubble();
    Step2();
}

void Level3Controller::Step2() {
    OnStep();
    // The chase covers the room; the MC would stand in front of it.
    engine::Ref<Level3Controller> self = this;
    StartBoard(
        *this, stepIndex - 1, Aside::MC, [this] { Step3(); },
        [self] {
            if (self) self->Lose();
        });
}

void Level3Controller::Lose() {
    if (!Won()) ShowStepResult(false);
}

void Level3Controller::Step3() {
    if (!FirstWin()) return;
    EndBoard(*this, Aside::MC);
    FinishScript();
}

void Level3Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetCabinetState(true);
        },
        {bubbleChat3}, ItemType::Cabinet, std::move(finish));
}

WH_REGISTER_COMPONENT(Level3Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level3Controller::mcPos);
    f.Field("playButton", &Level3Controller::playButton);
}
