#include "story/level5_controller.h"

#include "data/player_data_prefabs.h"
#include "house/rooms/living_room_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_helpers.h"
#include "story/living_room_script.h"

namespace script = living_room_script;

void Level5Controller::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_TV(0);
    // No variant in use: a replayed chapter starts without a TV.
    PlayerDataPrefabs::LIVINGROOM_TV_USED(0);
    script::Stage(*this, chapter::At(mcPos));
    Step1();
}

void Level5Controller::Step1() {
    OnStep();
    script::ThinkThen(*this, [this] {
        chapter::Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            script::Idle(*this);
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_TV(1);
            if (LivingRoomController* room = chapter::LivingRoom()) {
                room->SetTVState(false, false);
                script::ShowAddButton(room->addTVButton.Get());
            }
            isPlayable = true;
        });
    });
}

void Level5Controller::Update() {
    if (!isPlayable || stepIndex != 1) return;
    LivingRoomController* room = chapter::LivingRoom();
    engine::GameObject* add = room ? room->addTVButton.Get() : nullptr;
    if (!script::ReleasedOn(add)) return;
    add->SetActive(false);
    Step2();
}

void Level5Controller::Step2() {
    isPlayable = false;
    // The board covers the room; the MC would stand in front of its tiles.
    script::ShowMC(*this, false);
    engine::GameObject* step =
        stepIndex < int(stepObjs.size()) ? stepObjs[size_t(stepIndex)].Get() : nullptr;
    if (script::StartMiniGame(
            "Level5Controller", step, [this] { Step3(); }, nullptr) &&
        !step->children().empty())
        script::LiftAboveRoom(step->children().back().get());
    OnStep();
}

void Level5Controller::Step3() {
    // A board reports its win once; a second report would end the chapter twice.
    if (won_) return;
    won_ = true;
    script::ShowMC(*this, true);

    OnStep();
    isPlayable = false;
    FinishScript([this](std::function<void()> then) { Celebrate(std::move(then)); });
}

void Level5Controller::ShowChooseItem() {
    FinishDeferred([this](std::function<void()> then) { Celebrate(std::move(then)); });
}

void Level5Controller::Celebrate(std::function<void()> finish) {
    script::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = chapter::LivingRoom()) room->SetTVState(true, false);
        },
        {bubbleChat2}, ItemType::TV, std::move(finish));
}

WH_REGISTER_COMPONENT(Level5Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level5Controller::mcPos);
    f.Field("matchParent", &Level5Controller::matchParent);
}
