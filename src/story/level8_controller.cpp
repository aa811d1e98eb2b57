/*
 * Walks the MC through the garden, offers a lamp by tap and turns that tap into a board whose win
 * lights the room. Control passes by callbacks: Step1 ends by showing the add button, Update polls
 * for the tap and starts Step2, and the board's win runs Step3. The ending goes through the base's
 * FinishScript, which comes back to Celebrate here.
 */
#include "story/level8_controller.h"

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
    // The same offset of 2 to the left that Update hands to FollowMC, so the view need not jump
    // when following begins: a start at x 10 puts the camera at 8.
    PutCameraX(At(mcStartPos).x - 2);
    Step1();
}

void Level8Controller::Step1() {
    OnStep();
    camFollow = true;
    MCController* mc = mcController.Get();
    if (mc) mc->transform()->localEulerAngles = kFacingRight;
    WalkStraightFrom(this, mc, At(mcStartPos), At(mcEndPos), [this] {
        // Fetched again instead of captured, because the walk ends in a later frame and the MC may
        // be gone by then.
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
    if (TakeTap(*this, AddLampButton())) {
        isPlayable = false;
        Step2();
    }
    // The camera stays with the MC to the end of the chapter, board and ending included.
    if (camFollow) FollowMC(*this, -2, false);
}

void Level8Controller::Step2() {
    // The board covers the garden; the MC would stand in front of its pieces.
    StartBoard(
        *this, stepIndex, Aside::MC, [this] { Step3(); }, nullptr);
    // Must come after StartBoard, which takes the count as an index: stepIndex is 1 here, and
    // OnStep then shows stepObjs[1] and raises the count to 2.
    OnStep();
}

void Level8Controller::Step3() {
    if (!FirstWin()) return;
    EndBoard(*this, Aside::MC);
    FinishScript();
}

void Level8Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (GardenController* garden = Garden()) garden->SetLampState(true);
        },
        {bubbleChat2}, ItemType::Lamp, std::move(finish));
}

WH_REGISTER_COMPONENT(Level8Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcStartPos", &Level8Controller::mcStartPos);
    f.Field("mcEndPos", &Level8Controller::mcEndPos);
    f.Field("matchParent", &Level8Controller::matchParent);
}
