#include "story/level7_controller.h"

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

engine::GameObject* AddPoolButton() {
    GardenController* garden = Garden();
    return garden ? garden->addSwimmingPoolButton.Get() : nullptr;
}
}  // namespace

void Level7Controller::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::GARDEN_UNLOCK_SWIMMINGPOOL(0);
    PlayerDataPrefabs::BUY_GARDEN_SWIMMINGPOOL(0);
    Stage(*this, HousePosition::Garden, At(mcStartPos), kFacingLeft);
    PutCameraX(At(mcStartPos).x - 2);
    Step1();
}

void Level7Controller::Step1() {
    OnStep();
    if (MCController* mc = mcController.Get()) {
        mc->transform()->localEulerAngles = kFacingLeft;
        mc->setShooesSkin(MCController::SHOES_WALK);
        mc->PlayAnimation("Thinking", true);
    }
    Extensions::StartDelayMethod(this, 2, [this] {
        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            PlayerDataPrefabs::GARDEN_UNLOCK_SWIMMINGPOOL(1);
            if (GardenController* garden = Garden()) garden->SetSwimmingPoolState(false);
            // The room keeps its add buttons hidden; the offer is what shows one.
            SetShown(AddPoolButton(), true);
            Extensions::StartDelayMethod(this, 0.5f, [this] { isPlayable = true; });
        });
    });
}

void Level7Controller::Update() {
    if (!isPlayable || !Tapped(AddPoolButton())) return;
    isPlayable = false;
    SetShown(AddPoolButton(), false);
    Step2();
}

void Level7Controller::Step2() {
    // The puzzle covers the garden; the MC would stand in front of its pictures.
    StepAside(*this, Aside::MC, true);
    engine::GameObject* step =
        stepIndex < int(stepObjs.size()) ? stepObjs[size_t(stepIndex)].Get() : nullptr;
    engine::Ref<Level7Controller> self = this;
    StartMiniGame(
        HostOf("Level7Controller", step), [this] { Step3(); },
        [self] {
            LevelManager* lm = LevelManager::Existing();
            if (self && lm) lm->ShowResult(self->LastStepTransform(), Result::False, false);
        });
    OnStep();
}

void Level7Controller::Step3() {
    if (won_) return;
    won_ = true;
    StepAside(*this, Aside::MC, false);
    OnStep();
    isPlayable = false;
    FinishScript();
}

void Level7Controller::Celebrate(std::function<void()> finish) {
    if (MCController* mc = mcController.Get()) {
        mc->setEmotionSkin("Emotions/Smile");
        mc->PlayAnimation("Happy Dance", false);
    }
    if (GardenController* garden = Garden()) garden->SetSwimmingPoolState(true);
    Extensions::StartDelayMethod(this, 0.833f, [this, finish] {
        if (MCController* mc = mcController.Get()) mc->PlayAnimation("Idle", true);
        Bubble(BubbleType::MCBubble, bubbleChat2, [this, finish] {
            Extensions::StartDelayMethod(
                this, 0.5f, [this, finish] { OfferDecorChoice(ItemType::SwimmingPool, finish); });
        });
    });
}

WH_REGISTER_COMPONENT(Level7Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcStartPos", &Level7Controller::mcStartPos);
}
