/*
 * Lets the cat jump onto the floor and run on, then offers a new floor through a board game. Step1
 * starts the jump animation and the flight separately; the end of the animation calls Landed,
 * which starts the run and the MC's line. After that line the hand appears, Update takes the tap
 * into Step2, and a win on the board leads to Step3.
 */
#include "story/level13_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level13Controller::StartLevel() {
    LevelBase::StartLevel();
    // The saved floor state starts again from 0; Landed stores the unlock once the MC has spoken.
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_FLOOR(0);
    PlayerDataPrefabs::BUY_LIVINGROOM_FLOOR(0);
    Stage(*this, HousePosition::LivingRoom, At(mcPos), kFacingRight);
    if (MCCatController* cat = StoryCat()) {
        cat->gameObject()->SetActive(true);
        cat->ChangeAnimation(MCCatAnimType::Finish, true, At(mcCatStartPos), kFacingLeft);
    }
    PutCameraX(At(mcPos).x + 2);
    Step1();
}

void Level13Controller::Step1() {
    OnStep();
    Extensions::StartDelayMethod(this, 1, [this] {
        MCCatController* cat = StoryCat();
        if (!cat) return;
        cat->ChangeAnimation(MCCatAnimType::JumpOnePlace, false, At(mcCatStartPos), kFacingRight,
                             [this] { Landed(); });
        // The flight starts 0.1 seconds into the animation and lasts 1 second, so it ends at 1.1
        // seconds. An animation of 0.8 seconds would call Landed with 0.3 seconds of flight left.
        Extensions::StartDelayMethod(this, 0.1f, [this] {
            if (MCCatController* c = StoryCat()) MoveFor(this, c->transform(), At(mcCatJumpPos), 1);
        });
    });
}

void Level13Controller::Landed() {
    // The jump reports its end once; the floor line follows it.
    if (landed_) return;
    // Set before any other work, so a repeated report returns at the check above.
    landed_ = true;
    if (MCCatController* cat = StoryCat()) {
        // The leap may still be in the air when the animation ends: the run starts from the
        // landing point.
        engine::Tween::Kill(cat->transform());
        // Needs the flight stopped first, or two tweens would move the same transform. The
        // position given here is the landing point, so the run starts there even when the flight
        // was cut short.
        cat->ChangeAnimation(MCCatAnimType::Run, true, At(mcCatJumpPos), kFacingLeft);
        MoveAt(this, cat->transform(), At(mcCatEndPos), MCController::runSpeed, [this] {
            if (MCCatController* c = StoryCat())
                c->ChangeAnimation(MCCatAnimType::Idle, true, At(mcCatEndPos), kFacingLeft);
        });
    }
    // The line does not wait for the run, so the hand can appear while the cat is still moving.
    Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
        SetShown(hand.Get(), true);
        PlayerDataPrefabs::LIVINGROOM_UNLOCK_FLOOR(1);
        isPlayable = true;
    });
}

void Level13Controller::Update() {
    if (!TakeTap(*this, hand.Get())) return;
    Step2();
}

void Level13Controller::Step2() {
    isPlayable = false;
    OnStep();
    // Uses stepIndex - 1 because OnStep was called first.
    StartBoard(
        *this, stepIndex - 1, Aside::MCAndCat, [this] { Step3(); }, nullptr, BoardAt::View);
}

void Level13Controller::Step3() {
    if (!FirstWin()) return;
    EndBoard(*this, Aside::MCAndCat);
    FinishScript();
}

void Level13Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetFloorState(true);
        },
        {bubbleChat2}, ItemType::Floor, std::move(finish), Choice::BeforePause);
}

WH_REGISTER_COMPONENT(Level13Controller, f) {
    // The strings are the names the content is bound by, so they must stay in step with it when a
    // member is renamed.
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level13Controller::mcPos);
    f.Field("mcCatStartPos", &Level13Controller::mcCatStartPos);
    f.Field("mcCatJumpPos", &Level13Controller::mcCatJumpPos);
    f.Field("mcCatEndPos", &Level13Controller::mcCatEndPos);
    f.Field("hand", &Level13Controller::hand);
}
