/*
 * Runs the chapter as a chain of steps linked by the callbacks of walks, bubbles and the board.
 * StartLevel stages the living room, Step1 sends off the cat and then the MC, and Step2 goes on in
 * the bedroom and offers the bed. A tap seen in Update opens the board in Step3, and its win
 * reaches Step4. stepIndex, raised by OnStep, tells FollowCamera which room the MC is in, and
 * camFollow decides whether Update moves the camera.
 */
#include "story/level6_swap_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

namespace {
// The camera's pan to the MC in the bedroom: this many units left of it, at walking pace.
constexpr float kBedRoomCameraOffset = 4;

engine::GameObject* AddBedButton() {
    BedRoomController* room = BedRoom();
    return room ? room->addBedButton.Get() : nullptr;
}
}  // namespace

void Level6SwapController::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::BEDROOM_UNLOCK_BED(0);
    PlayerDataPrefabs::BUY_BEDROOM_BED(0);
    Stage(*this, HousePosition::LivingRoom, At(mcPos), kFacingRight);
    if (MCCatController* cat = StoryCat()) cat->gameObject()->SetActive(true);
    // The same lead of 2 as in FollowCamera, so the view does not jump when the MC sets off from
    // mcPos.
    PutCameraX(At(mcPos).x + 2);
    camFollow = false;
    Step1();
}

void Level6SwapController::Step1() {
    OnStep();
    RoomSoon(HousePosition::BedRoom);  // shown by the next step
    Idle(*this, true);
    if (MCCatController* cat = StoryCat())
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(mcCatPos), kFacingLeft);
    // This timer and the one below start together and run on their own: the cat leaves after 1
    // second and the MC speaks after 2, one second into the cat's run. Nothing waits for the cat
    // to arrive.
    Extensions::StartDelayMethod(this, 1, [this] {
        MCCatController* cat = StoryCat();
        if (!cat) return;
        cat->ChangeAnimation(MCCatAnimType::Run, true, At(mcCatPos), kFacingRight);
        float d = Vector3::Distance(At(mcCatPos), At(mcCatMovePos));
        // The speed constants are seconds per unit, since distance times speed is passed as the
        // duration: if runSpeed were 0.25, a run of 8 units would take 2 seconds.
        MoveFor(this, cat, At(mcCatMovePos), d * MCController::runSpeed, [this] {
            MCCatController* c = StoryCat();
            if (!c) return;
            c->transform()->localEulerAngles = kFacingLeft;
            float rest = Vector3::Distance(At(mcCatMovePos), At(mcCatEndPos));
            MoveFor(this, c, At(mcCatEndPos), rest * MCController::runSpeed, nullptr);
        });
    });
    Extensions::StartDelayMethod(this, 2, [this] {
        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            camFollow = true;
            WalkPath(this, mcController.Get(), {At(mcPos), At(mcMovePos), At(mcCatMovePos)},
                     [this] {
                         camFollow = false;
                         MCController* mc = mcController.Get();
                         if (mc) mc->transform()->localEulerAngles = kFacingLeft;
                         WalkStraightFrom(this, mc, At(mcCatMovePos), At(mcCatEndPos),
                                          [this] { Step2(); });
                     });
        });
    });
}

void Level6SwapController::Step2() {
    OnStep();
    camFollow = true;
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::BedRoom);
    MCController* mc = mcController.Get();
    if (mc) mc->transform()->SetPosition(At(bedRoomMCStartPos));
    // Places the camera at once, since the MC has just been moved to another room and Update would
    // follow only on its next run. OnStep has already made stepIndex 2, which picks the bedroom
    // branch.
    FollowCamera();
    WalkStraightFrom(this, mc, At(bedRoomMCStartPos), At(bedRoomMCPos), [this] {
        // Following has to be off before the pan, or Update would pull the camera back to its
        // place beside the MC.
        camFollow = false;
        if (MCController* m = mcController.Get()) m->PlayAnimation("Thinking", true);
        auto afterPan = [this] {
            Bubble(BubbleType::MCBubble, bubbleChat2, [this] {
                PlayerDataPrefabs::BEDROOM_UNLOCK_BED(1);
                if (BedRoomController* room = BedRoom()) room->SetBedState(false);
                // The room keeps its add buttons hidden; the offer is what shows one.
                SetShown(AddBedButton(), true);
                isPlayable = true;
            });
        };
        // As far aside as keeps the MC on screen, in the time of the full look.
        PanCameraX(this, LookBeside(At(bedRoomMCPos).x, -kBedRoomCameraOffset),
                   kBedRoomCameraOffset * MCController::walkSpeed, afterPan);
    });
}

void Level6SwapController::Update() {
    if (TakeTap(*this, AddBedButton())) {
        isPlayable = false;
        Step3();
    }
    if (camFollow) FollowCamera();
}

void Level6SwapController::FollowCamera() {
    MCController* mc = mcController.Get();
    if (!mc) return;
    float x = mc->transform()->position().x;
    // The camera leads by 2, so it comes to rest near camLivingEndPos: with that at x = 10,
    // following stops once the MC reaches 8 and the camera 10.
    float stopAt = At(camLivingEndPos).x - 2;
    if (stepIndex == 1) {
        PutCameraX(x + 2);
        if (x >= stopAt) camFollow = false;
    } else if (stepIndex == 2) {
        // Upstairs the camera is in the bedroom with the MC, inside the bedroom's edges.
        SetCameraX(x + 2);
    }
}

void Level6SwapController::Step3() {
    // The board covers the room; the MC would stand in front of its pieces.
    StartBoard(
        *this, stepIndex, Aside::MC, [this] { Step4(); }, StepResultLater(false));
    // Comes after StartBoard, which was given stepIndex while it was still 2, the index of the
    // step object shown here. With the calls swapped it would be given 3.
    OnStep();
}

void Level6SwapController::Step4() {
    if (!FirstWin()) return;
    EndBoard(*this, Aside::MC);
    FinishChoiceFirst();
}

void Level6SwapController::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (BedRoomController* room = BedRoom()) room->SetBedState(true);
        },
        {bubbleChat3}, ItemType::Bed, std::move(finish), Choice::AfterPause,
        // The cat comes back to try the bed before the choice.
        [this](std::function<void()> next) {
            // The run receives next as its completion; if it were dropped, neither the choice nor
            // finish would be reached.
            CatRunsTo(this, At(bedRoomCatPos), At(bedRoomCatEndPos), MCController::walkSpeed,
                      std::move(next));
        });
}

WH_REGISTER_COMPONENT(Level6SwapController, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level6SwapController::mcPos);
    f.Field("mcMovePos", &Level6SwapController::mcMovePos);
    f.Field("mcCatPos", &Level6SwapController::mcCatPos);
    f.Field("mcCatMovePos", &Level6SwapController::mcCatMovePos);
    f.Field("mcCatEndPos", &Level6SwapController::mcCatEndPos);
    f.Field("camLivingEndPos", &Level6SwapController::camLivingEndPos);
    f.Field("bedRoomMCStartPos", &Level6SwapController::bedRoomMCStartPos);
    f.Field("bedRoomMCPos", &Level6SwapController::bedRoomMCPos);
    f.Field("bedRoomCatPos", &Level6SwapController::bedRoomCatPos);
    f.Field("bedRoomCatEndPos", &Level6SwapController::bedRoomCatEndPos);
}
