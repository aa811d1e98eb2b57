/*
 * Leads the MC from the living room into the garden, then opens a board and ends the chapter with
 * the swing. Callbacks carry the scene between two waits for the player: Step1 ends at the hand,
 * polled by Update, and Step2 ends at the find-cat button, which reports to OnFindCatTapped. Both
 * waits share isPlayable, so stepIndex and findCatOpen_ tell them apart. Step3 plays the board and
 * Step4 accepts its win. Update also drives the camera, with camFollow, walkingIn_ and stepIndex
 * deciding whether and how it follows.
 */
#include "story/level6_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/bubble_controller.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/garden_controller.h"
#include "platform/prefab_fields.h"
#include "platform/ui.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level6Controller::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::GARDEN_UNLOCK_SWING(0);
    PlayerDataPrefabs::BUY_GARDEN_SWING(0);
    Stage(*this, HousePosition::LivingRoom, At(mcStartPos), kFacingLeft);
    // Matches the lead FollowCamera uses in Step1, so the view does not jump as the walk begins:
    // an MC at x = 5 puts the camera at 7.
    PutCameraX(At(mcStartPos).x + 2);
    camFollow = false;
    Step1();
}

void Level6Controller::Step1() {
    OnStep();
    camFollow = true;
    WalkStraightFrom(this, mcController.Get(), At(mcStartPos), At(mcLivingEndPos1), [this] {
        // Released before MoveToEdge; otherwise Update would keep pulling the camera back to the
        // MC.
        camFollow = false;
        if (MCController* mc = mcController.Get()) mc->PlayAnimation("Thinking", true);
        if (CameraMoveController* cam = CameraMoveController::Existing())
            cam->MoveToEdge(true, nullptr);
        Extensions::StartDelayMethod(this, 2, [this] {
            if (MCCatController* cat = StoryCat()) {
                cat->gameObject()->SetActive(true);
                cat->ChangeAnimation(MCCatAnimType::Run, true, At(catStartPos), kFacingLeft);
                float d = Vector3::Distance(At(catStartPos), At(catEndPos));
                MoveFor(this, cat, At(catEndPos), d * MCController::runSpeed, [] {
                    if (MCCatController* c = StoryCat()) c->gameObject()->SetActive(false);
                });
            }
            // Counted from the start of the cat's run, not its end, so the bubble comes up even
            // when there is no cat.
            Extensions::StartDelayMethod(this, 1, [this] {
                Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
                    isPlayable = true;
                    SetShown(hand.Get(), true);
                });
            });
        });
    });
}

void Level6Controller::OnHandTapped() {
    isPlayable = false;
    SetShown(hand.Get(), false);
    MCController* mc = mcController.Get();
    // Step1's walk ended at mcLivingEndPos1, so that marker stands in when there is no MC to ask.
    Vector3 from = mc ? mc->transform()->position() : At(mcLivingEndPos1);
    // Out through the garden door, then across the garden in view.
    WalkIntoGarden(
        this, mc, from, At(mcLivingEndPos2),
        [this] {
            // camFollow has been off since Step1's walk ended, so this flag turns following back
            // on. The direct call moves the view at once instead of waiting for the next Update.
            walkingIn_ = true;
            FollowCamera();
        },
        [this] {
            walkingIn_ = false;
            Step2();
        });
}

void Level6Controller::Step2() {
    OnStep();
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::Garden);
    MCController* mc = mcController.Get();
    if (mc) mc->transform()->localEulerAngles = kFacingRight;
    // Not switched off again in this chapter's later steps: FollowCamera stops by itself once
    // stepIndex passes 2.
    camFollow = true;
    Vector3 from = mc ? mc->transform()->position() : At(mcLivingEndPos2);
    WalkPath(this, mc, {from, At(mcGardenEndPos1), At(mcGardenEndPos2), At(mcGardenEndPos3)},
             [this] {
                 if (MCController* m = mcController.Get()) {
                     m->transform()->localEulerAngles = kFacingLeft;
                     m->PlayAnimation("Thinking", true);
                 }
                 Extensions::StartDelayMethod(this, 2, [this] {
                     Bubble(BubbleType::FindCatBubble, bubbleChat2, nullptr);
                     PlayerDataPrefabs::GARDEN_UNLOCK_SWING(1);
                     findCatOpen_ = true;
                     isPlayable = true;
                     // One listener serves every pass through here. The flag is set only after the
                     // button is found, so a missing button leaves it clear and a later pass tries
                     // again.
                     if (BubbleController::IsNull() || findCatHooked_) return;
                     // The button belongs to the bubbles; its listener outlives the chapter, so
                     // it holds the chapter weakly.
                     engine::GameObject* button = BubbleController::Instance()->findCatButton.Get();
                     auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
                     if (!b) return;
                     findCatHooked_ = true;
                     engine::Ref<Level6Controller> self = this;
                     b->onClick.AddListener([self] {
                         if (self) self->OnFindCatTapped();
                     });
                 });
             });
}

void Level6Controller::OnFindCatTapped() {
    // The listener stays on a shared button, so clicks can arrive when this chapter is not waiting
    // for one. isPlayable alone would not do, as it is also true while the hand waits in Step1.
    if (!isPlayable || !findCatOpen_) return;
    findCatOpen_ = false;
    isPlayable = false;
    if (!BubbleController::IsNull()) BubbleController::Instance()->HideBubble();
    Step3();
}

void Level6Controller::Step3() {
    // Raises stepIndex to 3, so StartBoard below gets 2 and FollowCamera no longer moves the
    // camera.
    OnStep();
    // The board covers the garden; the MC would stand in front of it.
    StartBoard(
        *this, stepIndex - 1, Aside::MC, [this] { Step4(); }, StepResultLater(false));
}

void Level6Controller::Step4() {
    if (!FirstWin()) return;
    // Must name the same Aside value that Step3 gave StartBoard.
    EndBoard(*this, Aside::MC);
    FinishScript();
}

void Level6Controller::Celebrate(std::function<void()> finish) {
    // The chapter:: prefix is required: inside the class, plain Celebrate finds this method and
    // hides the namespace's function.
    chapter::Celebrate(
        *this,
        [] {
            if (GardenController* garden = Garden()) garden->SetSwingState(true);
        },
        {bubbleChat3}, ItemType::Swing, std::move(finish));
}

void Level6Controller::Update() {
    // isPlayable is true again while Step2 waits for its button; the stepIndex test keeps the hand
    // from restarting the walk then.
    if (isPlayable && stepIndex == 1 && Tapped(hand.Get())) OnHandTapped();
    if (camFollow || walkingIn_) FollowCamera();
}

// walkingIn_ is tested first because stepIndex is still 1 during the walk in and would pick the
// wrong side: with the MC at x = 10 the camera belongs at 8, not 12.
void Level6Controller::FollowCamera() {
    // Ahead of the MC on the way to the stairs, behind it on the way back.
    if (walkingIn_)
        FollowMC(*this, -2);
    else if (stepIndex == 1 || stepIndex == 2)
        FollowMC(*this, stepIndex == 1 ? 2 : -2);
}

WH_REGISTER_COMPONENT(Level6Controller, f) {
    // Binds the fields declared in the base class, which the list below does not cover.
    LevelBase::BindFrameFields(f);
    f.Field("mcStartPos", &Level6Controller::mcStartPos);
    f.Field("mcLivingEndPos1", &Level6Controller::mcLivingEndPos1);
    f.Field("mcLivingEndPos2", &Level6Controller::mcLivingEndPos2);
    f.Field("catStartPos", &Level6Controller::catStartPos);
    f.Field("catEndPos", &Level6Controller::catEndPos);
    f.Field("hand", &Level6Controller::hand);
    f.Field("mcGardenEndPos1", &Level6Controller::mcGardenEndPos1);
    f.Field("mcGardenEndPos2", &Level6Controller::mcGardenEndPos2);
    f.Field("mcGardenEndPos3", &Level6Controller::mcGardenEndPos3);
    f.Field("playButton", &Level6Controller::playButton);
}
