/*
 * Plays the pool chapter in the garden with a single bubble, a single tap and one board. Step1
 * opens the offer, Update turns the tap into Step2, and the board's win callback runs Step3, which
 * ends the script. The camera is placed once in StartLevel and not moved again by this class.
 */
#include "story/level7_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/mc_controller.h"
#include "house/rooms/garden_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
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
    // Cleared for a replay; the bubble's callback in Step1 sets it to 1 again.
    PlayerDataPrefabs::GARDEN_UNLOCK_SWIMMINGPOOL(0);
    PlayerDataPrefabs::BUY_GARDEN_SWIMMINGPOOL(0);
    Stage(*this, HousePosition::Garden, At(mcStartPos), kFacingLeft);
    // The camera sits 2 to the left, the side the MC faces: a start at x 10 gives 8.
    PutCameraX(At(mcStartPos).x - 2);
    Step1();
}

void Level7Controller::Step1() {
    OnStep();
    if (MCController* mc = mcController.Get()) mc->transform()->localEulerAngles = kFacingLeft;
    ThinkThen(*this, [this] {
        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            PlayerDataPrefabs::GARDEN_UNLOCK_SWIMMINGPOOL(1);
            if (GardenController* garden = Garden()) garden->SetSwimmingPoolState(false);
            // The room keeps its add buttons hidden; the offer is what shows one.
            SetShown(AddPoolButton(), true);
            // The button is shown half a second before isPlayable turns true, which keeps the
            // offer visible for a moment before it is opened to input.
            Extensions::StartDelayMethod(this, 0.5f, [this] { isPlayable = true; });
        });
    });
}

void Level7Controller::Update() {
    if (!TakeTap(*this, AddPoolButton())) return;
    isPlayable = false;
    Step2();
}

void Level7Controller::Step2() {
    // The puzzle covers the garden; the MC would stand in front of its pictures.
    StartBoard(
        *this, stepIndex, Aside::MC, [this] { Step3(); }, StepResultLater(false));
    // Moved on only after StartBoard has taken index 1.
    OnStep();
}

void Level7Controller::Step3() {
    // Stops a repeated win from closing the board and finishing the script again.
    if (!FirstWin()) return;
    // Takes the same Aside value as StartBoard, so the MC set aside there is the one dealt with
    // here.
    EndBoard(*this, Aside::MC);
    FinishScript();
}

void Level7Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (GardenController* garden = Garden()) garden->SetSwimmingPoolState(true);
        },
        {bubbleChat2}, ItemType::SwimmingPool, std::move(finish));
}

WH_REGISTER_COMPONENT(Level7Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcStartPos", &Level7Controller::mcStartPos);
}
