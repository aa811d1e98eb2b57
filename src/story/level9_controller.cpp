/*
 * Walks the MC into the garden, pans the camera and puts up a bubble whose button starts the
 * mini-game; the win leads to the ending with the flower pot. StartLevel calls Step1, after which
 * the script waits for OnFindCat, which goes on to Step2 only while seeking_ and isPlayable are
 * both set. Step3 follows on the win. Update moves the camera only while camFollow is set, so that
 * flag is cleared before the pan begins.
 */
#include "story/level9_controller.h"

#include <algorithm>
#include <cmath>

#include "data/player_data_prefabs.h"
#include "house/bubble_controller.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/garden_controller.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level9Controller::StartLevel() {
    LevelBase::StartLevel();
    PlayerDataPrefabs::GARDEN_UNLOCK_POT(0);
    // No variant in use: a replayed chapter starts without a pot.
    PlayerDataPrefabs::GARDEN_POT_USED(0);
    camFollow = false;
    Stage(*this, HousePosition::Garden, At(mcStartPos), kFacingRight);
    PutCameraX(At(mcStartPos).x - CAMERA_LAG);
    Step1();
}

void Level9Controller::Step1() {
    OnStep();
    camFollow = true;
    MCController* mc = mcController.Get();
    if (!mc) {
        engine::Debug::LogWarning("Level9Controller: no MC; the chapter cannot go on");
        return;
    }
    mc->setShooesSkin(MCController::SHOES_WALK);
    mc->PlayAnimation("Walk", true);
    float d = Vector3::Distance(mc->transform()->position(), At(mcEndPos));
    engine::Tween::Move(mc->transform(), At(mcEndPos), d * MCController::walkSpeed)
        .SetLink(this)
        .OnComplete([this] {
            camFollow = false;
            if (MCController* m = mcController.Get()) m->PlayAnimation("Thinking", true);
            auto offer = [this] {
                // No callback is given: the script goes on when the bubble's button calls
                // OnFindCat, so the flags and the listener are set up right away.
                Bubble(BubbleType::FindCatBubble, bubbleChat1, nullptr);
                PlayerDataPrefabs::GARDEN_UNLOCK_POT(1);
                seeking_ = true;
                isPlayable = true;
                HookFindCatButton();
            };
            engine::Transform* cam = CameraTransform();
            if (!cam) {
                // With no camera there is nothing to pan, but the offer must still be made or the
                // chapter would stop here.
                offer();
                return;
            }
            // The 6-unit pan would leave the MC past the left edge of a portrait view: it
            // looks as far as keeps him on screen, at the same pace.
            MCController* m = mcController.Get();
            // The camera trails by 2, so with the MC at x = 10 it starts from 8 and would pan to
            // 14. If LookBeside gives 12.5, min takes that and the tween lasts 4.5 times
            // walkSpeed. fabs keeps the duration from going negative should the target lie left of
            // the start.
            float from = cam->position().x;
            float to = m ? std::min(from + CAMERA_PAN, LookBeside(m->transform()->position().x,
                                                                 CAMERA_PAN))
                         : from + CAMERA_PAN;
            engine::Tween::MoveX(cam, to, std::fabs(to - from) * MCController::walkSpeed)
                .SetLink(this)
                .OnComplete(offer);
        });
}

void Level9Controller::Update() {
    if (!camFollow) return;
    FollowMC(*this, -CAMERA_LAG, false);
}

void Level9Controller::HookFindCatButton() {
    if (findCatHooked_ || BubbleController::IsNull()) return;
    engine::GameObject* b = BubbleController::Instance()->findCatButton.Get();
    auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Debug::LogWarning("Level9Controller: the find-cat bubble has no button");
        return;
    }
    // Set only once a button has been found, so a failed try leaves a later call free to hook it,
    // while a successful one is not repeated.
    findCatHooked_ = true;
    // The button outlives the chapter; the listener of a gone chapter does nothing.
    button->onClick.AddListener([self = engine::Ref<Level9Controller>(this)] {
        if (self) self->OnFindCat();
    });
}

void Level9Controller::OnFindCat() {
    // The listener stays on the button, so a press can come outside the wait and is dropped here.
    // Both flags are cleared before Step2, which keeps a second press from starting the mini-game
    // again.
    if (!isPlayable || !seeking_) return;
    seeking_ = false;
    isPlayable = false;
    if (!BubbleController::IsNull()) BubbleController::Instance()->HideBubble();
    Step2();
}

void Level9Controller::Step2() {
    OnStep();
    engine::Ref<Level9Controller> self = this;
    // OnStep has just raised stepIndex to 2, so stepIndex - 1 is 1, the index of the step object
    // now shown.
    StartMiniGame(
        HostAt(*this, stepIndex - 1),
        [self] {
            if (self) self->Step3();
        },
        StepResultLater(false));
}

void Level9Controller::Step3() {
    // A course reports its win once; a second report would end the chapter twice.
    if (!FirstWin()) return;
    OnStep();
    isPlayable = false;
    FinishScript();
}

void Level9Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [this] {
            if (GardenController* garden = Garden()) garden->SetPotState(true);
            CatBringsSeeds();
        },
        {bubbleChat2}, ItemType::Pot, std::move(finish));
}

// Starts the run and returns without waiting for it, so the cat is still moving as the celebration
// goes on. Without a cat the ending simply plays without the run.
void Level9Controller::CatBringsSeeds() {
    MCCatController* cat = StoryCat();
    if (!cat) return;
    cat->gameObject()->SetActive(true);
    cat->ChangeAnimation(MCCatAnimType::Run, true, At(catStartPos), kFacingLeft);
    float d = Vector3::Distance(At(catStartPos), At(catEndPos));
    engine::Tween::Move(cat->transform(), At(catEndPos), d * MCController::runSpeed)
        .SetLink(this)
        .OnComplete([this] {
            if (MCCatController* c = StoryCat())
                c->ChangeAnimation(MCCatAnimType::Idle, true, At(catEndPos), kFacingLeft);
        });
}

WH_REGISTER_COMPONENT(Level9Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcStartPos", &Level9Controller::mcStartPos);
    f.Field("mcEndPos", &Level9Controller::mcEndPos);
    f.Field("catStartPos", &Level9Controller::catStartPos);
    f.Field("catEndPos", &Level9Controller::catEndPos);
    f.Field("playButton", &Level9Controller::playButton);
}
