#include "story/level7_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/garden_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_helpers.h"
#include "story/chapter_walks.h"

using engine::Vector3;
using namespace chapter;

namespace {
constexpr Vector3 kFacingLeft{0, 180, 0};

GardenController* Garden() {
    LevelManager* lm = LevelManager::Existing();
    return lm ? lm->gardenObj.Get() : nullptr;
}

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
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::Garden);
    if (MCController* mc = mcController.Get()) {
        mc->gameObject()->SetActive(true);
        mc->ResetDefault();
        mc->PlaceAt(At(mcStartPos), kFacingLeft);
    }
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
    if (!isPlayable || !ReleasedOn(AddPoolButton())) return;
    isPlayable = false;
    SetShown(AddPoolButton(), false);
    Step2();
}

void Level7Controller::Step2() {
    // The puzzle covers the garden; the MC would stand in front of its pictures.
    if (MCController* mc = mcController.Get()) mc->gameObject()->SetActive(false);
    engine::GameObject* step =
        stepIndex < int(stepObjs.size()) ? stepObjs[size_t(stepIndex)].Get() : nullptr;
    engine::Ref<Level7Controller> self = this;
    StartMiniGame(
        "Level7Controller", step, [this] { Step3(); },
        [self] {
            LevelManager* lm = LevelManager::Existing();
            if (self && lm) lm->ShowResult(self->LastStepTransform(), Result::False, false);
        });
    OnStep();
}

void Level7Controller::Step3() {
    if (won_) return;
    won_ = true;
    if (MCController* mc = mcController.Get()) mc->gameObject()->SetActive(true);
    OnStep();
    isPlayable = false;
    FinishScript([this](std::function<void()> then) { Celebrate(std::move(then)); });
}

void Level7Controller::ShowChooseItem() {
    FinishDeferred([this](std::function<void()> then) { Celebrate(std::move(then)); });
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
