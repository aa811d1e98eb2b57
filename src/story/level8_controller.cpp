#include "story/level8_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/garden_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

namespace {

engine::GameObject* AddLampButton() {
    GardenController* garden = Garden();
    return garden ? garden->addLampButton.Get() : nullptr;
}
}  // namespace

void Level8Controller::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::GARDEN_UNLOCK_LAMP(0);
    PlayerDataPrefabs::BUY_GARDEN_LAMP(0);
    Stage(*this, HousePosition::Garden, At(mcStartPos), kFacingLeft);
    PutCameraX(At(mcStartPos).x - 2);
    Step1();
}

void Level8Controller::Step1() {
    OnStep();
    camFollow = true;
    MCController* mc = mcController.Get();
    if (mc) mc->transform()->localEulerAngles = kFacingRight;
    WalkStraightFrom(this, mc, At(mcStartPos), At(mcEndPos), [this] {
        if (MCController* m = mcController.Get()) m->PlayAnimation("Thinking", true);
        Extensions::StartDelayMethod(this, 2, [this] {
            Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
                PlayerDataPrefabs::GARDEN_UNLOCK_LAMP(1);
                if (GardenController* garden = Garden()) garden->SetLampState(false);
                // The room keeps its add buttons hidden; the offer is what shows one.
                SetShown(AddLampButton(), true);
                isPlayable = true;
            });
        });
    });
}

void Level8Controller::Update() {
    if (isPlayable && Tapped(AddLampButton())) {
        isPlayable = false;
        SetShown(AddLampButton(), false);
        Step2();
    }
    // The camera stays with the MC to the end of the chapter, board and ending included.
    if (camFollow)
        if (MCController* mc = mcController.Get()) PutCameraX(mc->transform()->position().x - 2);
}

void Level8Controller::Step2() {
    // The board covers the garden; the MC would stand in front of its pieces.
    StepAside(*this, Aside::MC, true);
    engine::GameObject* step =
        stepIndex < int(stepObjs.size()) ? stepObjs[size_t(stepIndex)].Get() : nullptr;
    StartMiniGame(
        HostOf("Level8Controller", step), [this] { Step3(); }, nullptr);
    OnStep();
}

void Level8Controller::Step3() {
    if (won_) return;
    won_ = true;
    StepAside(*this, Aside::MC, false);
    OnStep();
    isPlayable = false;
    FinishScript();
}

void Level8Controller::Celebrate(std::function<void()> finish) {
    if (MCController* mc = mcController.Get()) {
        mc->setEmotionSkin("Emotions/Smile");
        mc->PlayAnimation("Happy Dance", false);
    }
    if (GardenController* garden = Garden()) garden->SetLampState(true);
    Extensions::StartDelayMethod(this, 0.833f, [this, finish] {
        if (MCController* mc = mcController.Get()) mc->PlayAnimation("Idle", true);
        Bubble(BubbleType::MCBubble, bubbleChat2, [this, finish] {
            Extensions::StartDelayMethod(
                this, 0.5f, [this, finish] { OfferDecorChoice(ItemType::Lamp, finish); });
        });
    });
}

WH_REGISTER_COMPONENT(Level8Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcStartPos", &Level8Controller::mcStartPos);
    f.Field("mcEndPos", &Level8Controller::mcEndPos);
    f.Field("matchParent", &Level8Controller::matchParent);
}
