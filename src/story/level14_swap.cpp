/*
 * Leads the MC from the living room into the garden and on to a board for the swing, with two taps
 * on the way. Step1 ends by showing the hand; a tap on it makes Update walk him out, and that walk
 * ends in Step2. Step2 ends with the find-cat bubble, whose button calls OnFindCatTapped and so
 * Step3; a win there goes to Step4. Both taps share isPlayable, and findCatOpen_ tells which one
 * is due. LateUpdate places the camera according to walkingIn_, camFollow and stepIndex.
 */
#include "story/level14_swap.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/bubble_controller.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/garden_controller.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/ui.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level14Swap::StartLevel() {
    LevelBase::StartLevel();
    // Both swing records go back to 0, so a replay starts without the swing; Step2 sets the unlock
    // to 1 again when the offer appears.
    PlayerDataPrefabs::GARDEN_UNLOCK_SWING(0);
    PlayerDataPrefabs::BUY_GARDEN_SWING(0);
    Stage(*this, HousePosition::LivingRoom, At(mcStartPos), kFacingLeft);
    PutCameraX(At(mcStartPos).x + 2);
    if (MCCatController* cat = StoryCat()) cat->gameObject()->SetActive(true);
    camFollow = false;
    Step1();
}

// walkingIn_ takes priority, as the walk through the door needs its own lead while stepIndex still
// says 1. Otherwise an MC at x = 10 puts the camera at 12 in step 1 and at 8 in step 2.
void Level14Swap::LateUpdate() {
    if (walkingIn_)
        FollowMC(*this, -kGardenLead);
    else if (camFollow && (stepIndex == 1 || stepIndex == 2))
        FollowMC(*this, stepIndex == 1 ? 2 : -2);
}

void Level14Swap::Step1() {
    OnStep();
    camFollow = true;
    if (MCController* mc = mcController.Get()) {
        mc->PlayAnimation("Idle", true);
        mc->setShooesSkin(MCController::SHOES_WALK);
    }
    if (MCCatController* cat = StoryCat()) {
        cat->ChangeAnimation(MCCatAnimType::Run, true, At(catStartPos), kFacingLeft);
        // The cat is hidden when it reaches the end of its run, and the MC sets off after 1 s
        // whether or not it has got there.
        MoveAt(this, cat->transform(), At(catEndPos), MCController::runSpeed, [] {
            if (MCCatController* c = StoryCat()) c->gameObject()->SetActive(false);
        });
    }
    Extensions::StartDelayMethod(this, 1, [this] {
        MCController* mc = mcController.Get();
        if (!mc) return;
        mc->PlayAnimation("Walk", true);
        MoveFor(this, mc->transform(), At(mcLivingEndPos1),
                Vector3::Distance(At(mcLivingEndPos1), At(mcStartPos)) * MCController::walkSpeed,
                [this] {
                    // Following must stop before MoveToEdge, or LateUpdate would pull the camera
                    // back to the MC on every frame of that move.
                    camFollow = false;
                    if (MCController* m = mcController.Get()) m->PlayAnimation("Thinking", true);
                    if (CameraMoveController* cam = CameraMoveController::Existing())
                        cam->MoveToEdge(true, nullptr);
                    Extensions::StartDelayMethod(this, 2, [this] {
                        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
                            isPlayable = true;
                            SetShown(hand.Get(), true);
                        });
                    });
                });
    });
}

void Level14Swap::Update() {
    // isPlayable is true again once the find-cat bubble is up. The findCatOpen_ test keeps a tap
    // on the hand from starting the walk to the garden a second time.
    if (!isPlayable || findCatOpen_ || !Tapped(hand.Get())) return;
    isPlayable = false;
    SetShown(hand.Get(), false);
    MCController* mc = mcController.Get();
    if (!mc) return;
    // Out through the living room's garden door, then on through the garden in view.
    WalkIntoGarden(
        this, mc, mc->transform()->position(), At(mcLivingEndPos2),
        [this] {
            walkingIn_ = true;
            // Places the camera at once, in the same call that turns walkingIn_ on, instead of
            // leaving it to the next LateUpdate.
            FollowMC(*this, -kGardenLead);
        },
        [this] {
            // Cleared before Step2 turns camFollow on; left set, it would keep LateUpdate on the
            // doorway's lead through the whole garden.
            walkingIn_ = false;
            Step2();
        });
}

// The listener stays on the button, so clicks can come at any time; both flags must be set for one
// to count. Clearing findCatOpen_ first makes a second click do nothing.
void Level14Swap::OnFindCatTapped() {
    if (!isPlayable || !findCatOpen_) return;
    findCatOpen_ = false;
    // This bubble was opened without a close action, so it has to be hidden here before the board
    // starts.
    if (!BubbleController::IsNull()) BubbleController::Instance()->HideBubble();
    Step3();
}

void Level14Swap::Step2() {
    OnStep();
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::Garden);
    MCController* mc = mcController.Get();
    if (!mc) return;
    mc->transform()->localEulerAngles = kFacingRight;
    camFollow = true;
    std::vector<Vector3> path{At(mcGardenEndPos1), At(mcGardenEndPos2), At(mcGardenEndPos3)};
    // The length includes the stretch from the MC's present position to the first point. From x =
    // 0 through 3, 5 and 9 on one line it is 9 units, which at 0.2 s per unit takes 1.8 s.
    MovePath(this, mc->transform(), path,
             PathLength(mc->transform()->position(), path) * MCController::walkSpeed, [this] {
                 MCController* m = mcController.Get();
                 if (!m) return;
                 m->transform()->localEulerAngles = kFacingLeft;
                 m->PlayAnimation("Thinking", true);
                 Extensions::StartDelayMethod(this, 2, [this] {
                     // The find-cat bubble has no close action: its button is the next tap.
                     Bubble(BubbleType::FindCatBubble, bubbleChat2, nullptr);
                     PlayerDataPrefabs::GARDEN_UNLOCK_SWING(1);
                     // OnFindCatTapped needs both flags, so they are set before the button is
                     // hooked.
                     findCatOpen_ = true;
                     isPlayable = true;
                     HookFindCat();
                 });
             });
}

void Level14Swap::HookFindCat() {
    // AddListener adds to what is there, so hooking twice would call the level twice per click.
    // The flag is set after the button is found, which leaves a failed attempt free to be
    // repeated.
    if (findCatHooked_ || BubbleController::IsNull()) return;
    engine::GameObject* button = BubbleController::Instance()->findCatButton.Get();
    auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
    if (!b) {
        engine::Debug::LogWarning("Level14Swap: the find-cat bubble has no button");
        return;
    }
    findCatHooked_ = true;
    // The button belongs to the bubbles and outlives the level: it holds the level weakly.
    engine::Ref<Level14Swap> self = this;
    // Through the Ref, a click that comes after the level is gone finds it empty and does nothing.
    b->onClick.AddListener([self] {
        if (self) self->OnFindCatTapped();
    });
}

void Level14Swap::Step3() {
    isPlayable = false;
    // StartBoard gets stepIndex before OnStep moves it on. Calling OnStep first would require
    // stepIndex - 1 here, or the board of the following step would be asked for.
    StartBoard(
        *this, stepIndex, Aside::MC, [this] { Step4(); }, StepResultLater(false), BoardAt::View);
    OnStep();
}

void Level14Swap::Step4() {
    // Lets the first win through, so a repeated report does not end the board or finish the
    // chapter twice.
    if (!FirstWin()) return;
    EndBoard(*this, Aside::MC);
    FinishChoiceFirst();
}

void Level14Swap::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            // The garden is looked up when the celebration runs this, not when Celebrate is
            // called.
            if (GardenController* garden = Garden()) garden->SetSwingState(true);
        },
        {bubbleChat3}, ItemType::Swing, std::move(finish));
}

WH_REGISTER_COMPONENT(Level14Swap, f) {
    using C = Level14Swap;
    LevelBase::BindFrameFields(f);
    f.Field("mcStartPos", &C::mcStartPos).Field("mcLivingEndPos1", &C::mcLivingEndPos1);
    f.Field("mcLivingEndPos2", &C::mcLivingEndPos2);
    f.Field("catStartPos", &C::catStartPos).Field("catEndPos", &C::catEndPos);
    f.Field("hand", &C::hand);
    f.Field("mcGardenEndPos1", &C::mcGardenEndPos1).Field("mcGardenEndPos2", &C::mcGardenEndPos2);
    f.Field("mcGardenEndPos3", &C::mcGardenEndPos3);
    f.Field("playButton", &C::playButton);
    // A value stored for camFollow does not last: StartLevel sets it to false and Step1 then turns
    // it on.
    f.Field("camFollow", &C::camFollow);
}
