/*
 * Plays the garden chase as a chain of callbacks and then opens a puzzle. Step1 moves the cat,
 * pans the camera and walks the MC along the garden; the end of that walk starts Step2, which
 * carries both into the living room. Step2 finishes by setting isPlayable, after which a tap seen
 * by Update leads to Step3. Step3 picks the board from the test segment. Update also moves the
 * camera while camFollow is on, and stepIndex decides which side of the MC it keeps to.
 */
#include "story/level10_controller.h"

#include "core/extensions.h"
#include "core/game_manager.h"
#include "core/utils.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"
#include "story/chapter_steps.h"
#include "story/init_gameplay.h"

using engine::Vector3;
using namespace chapter;

void Level10Controller::StartLevel() {
    LevelBase::StartLevel();
    // Following must stay off until the first bubble is closed: Update sets the camera's x every
    // frame while it is on and would fight the pan tween in Step1.
    camFollow = false;
    Stage(*this, HousePosition::Garden, At(mcGardenStartPos), kFacingRight);
    if (MCCatController* cat = StoryCat()) {
        cat->gameObject()->SetActive(true);
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catGardenStartPos), kFacingLeft);
    }
    // With the MC at x = 10 the camera starts at 12. The pan in Step1 then takes it 4 to the left,
    // to 8, which is the x - 2 that Update asks for in step 1, so switching to following causes no
    // jump.
    PutCameraX(At(mcGardenStartPos).x + CAMERA_LEAD);
    Step1();
}

void Level10Controller::Step1() {
    OnStep();
    RoomSoon(HousePosition::LivingRoom);  // shown by the next step
    Idle(*this, true);
    Extensions::StartDelayMethod(this, 1, [this] {
        if (MCController* mc = mcController.Get()) mc->transform()->localEulerAngles = kFacingLeft;
        if (MCCatController* cat = StoryCat()) {
            cat->ChangeAnimation(MCCatAnimType::Run, true, At(catGardenStartPos), kFacingLeft);
            // runSpeed and walkSpeed are seconds per unit, not units per second: distance times
            // speed gives the tween's duration, so a larger value means a slower move.
            float d = Vector3::Distance(At(catGardenStartPos), At(catGardenEndPos));
            engine::Tween::Move(cat->transform(), At(catGardenEndPos), d * MCController::runSpeed)
                .SetLink(this)
                .OnComplete([] {
                    // The cat is fetched again when the tween ends instead of being captured, as
                    // it may no longer be there by then.
                    if (MCCatController* c = StoryCat())
                        c->transform()->localEulerAngles = kFacingRight;
                });
        }
        // Kept as a named callback because it has two callers: the end of the pan, or a direct
        // call when there is no camera to pan and so no tween that could complete.
        auto afterPan = [this] {
            Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
                camFollow = true;
                MCController* mc = mcController.Get();
                // The path starts from where the MC really stands, so the walk begins without a
                // snap; the marker is used just when there is no MC.
                Vector3 from = mc ? mc->transform()->position() : At(mcGardenStartPos);
                // It turned to watch the cat; it follows it facing the way it walks.
                if (mc && At(mcGardenEnd0).x > from.x)
                    mc->transform()->localEulerAngles = kFacingRight;
                // The end of this walk is what starts Step2, so the chapter goes on from here
                // through this callback alone.
                WalkPath(
                    this, mcController.Get(),
                    {from, At(mcGardenEnd0), At(mcGardenEnd1), At(mcGardenEnd2), At(mcGardenEnd3)},
                    [this] { Step2(); });
            });
        };
        CameraMoveController* cam = CameraMoveController::Existing();
        if (!cam) {
            afterPan();
            return;
        }
        float x = cam->transform()->position().x - CAMERA_PAN;
        engine::Tween::MoveX(cam->transform(), x, CAMERA_PAN_SECONDS)
            .SetLink(this)
            .OnComplete(afterPan);
    });
}

// Moves the chase indoors. camFollow is still on from Step1, so as soon as stepIndex is 2 Update
// holds the camera 2 units to the right of the MC instead of 2 to the left.
void Level10Controller::Step2() {
    OnStep();
    if (MCCatController* cat = StoryCat()) {
        cat->gameObject()->SetActive(true);
        // The cat sets off from mcGardenEnd3, the point where the MC's garden path ended, so both
        // enter the living room from the same spot, the cat half a second earlier.
        cat->ChangeAnimation(MCCatAnimType::Run, true, At(mcGardenEnd3), kFacingRight);
        float d = Vector3::Distance(At(mcGardenEnd3), At(catLivingEndPos));
        engine::Tween::Move(cat->transform(), At(catLivingEndPos), d * MCController::runSpeed)
            .SetLink(this)
            .OnComplete([this] {
                if (MCCatController* c = StoryCat())
                    c->ChangeAnimation(MCCatAnimType::Idle, true, At(catLivingEndPos),
                                       kFacingRight);
            });
    }
    if (MCController* mc = mcController.Get()) mc->transform()->localEulerAngles = kFacingRight;
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::LivingRoom);
    Extensions::StartDelayMethod(this, 0.5f, [this] {
        if (LivingRoomController* room = LivingRoom()) room->SetTVState(false, true);
        camFollow = true;
        // Measuring from the marker instead of the live position works because the garden walk has
        // just ended on mcGardenEnd3. If that path gets another last point, this distance must
        // change with it.
        float d = Vector3::Distance(At(mcGardenEnd3), At(mcLivingEndPos));
        WalkStraight(this, mcController.Get(), At(mcLivingEndPos), d * MCController::walkSpeed,
                     [this] {
                         if (MCController* mc = mcController.Get()) mc->PlayAnimation("Idle", true);
                         Bubble(BubbleType::MCBubble, bubbleChat2, [this] {
                             // Play opens inside the bubble's close action, so the hand appears
                             // and the tap counts after the line has been read, not during the
                             // walk.
                             isPlayable = true;
                             if (LivingRoomController* room = LivingRoom())
                                 SetShown(room->hand.Get(), true);
                         });
                     });
    });
}

void Level10Controller::Update() {
    // With the MC at x = 10 the camera goes to 8 in step 1 and to 12 in step 2. Other steps leave
    // it alone even if camFollow is still on.
    if (camFollow && (stepIndex == 1 || stepIndex == 2))
        if (MCController* mc = mcController.Get())
            SetCameraX(mc->transform()->position().x +
                       (stepIndex == 1 ? -CAMERA_LEAD : CAMERA_LEAD));
    if (!TappedTheTv()) return;
    // Takes back the flag and the hand that Step2 set, before the puzzle covers the room.
    isPlayable = false;
    if (LivingRoomController* room = LivingRoom()) SetShown(room->hand.Get(), false);
    Step3();
}

void Level10Controller::Step3() {
    OnStep();
    engine::GameObject* step = CurrentStepObject();
    // Both boards are children of the same step object, so the one that is not played has to be
    // hidden explicitly.
    engine::GameObject* marshmallow =
        step ? Utils::GetGameObjectByName(step, "MarshmallowLevel") : nullptr;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->dataCreatePlayer.testSegment == MARSHMALLOW_SEGMENT) {
        engine::GameObject* vl = step ? Utils::GetGameObjectByName(step, "VLLevel") : nullptr;
        SetShown(vl, false);
        SetShown(marshmallow, true);
        InitGameplay* host = marshmallow ? marshmallow->GetComponent<InitGameplay>() : nullptr;
        if (!host) {
            engine::Debug::LogError("Level10Controller: the marshmallow step has no host");
            return;
        }
        // The callback is set before Init so that it is in place when the board starts. It holds
        // the level through a Ref and tests it, since the board may report its win after the level
        // is gone.
        host->SetCallback(
            [self = engine::Ref<Level10Controller>(this)] {
                LevelManager* lm = LevelManager::Existing();
                if (self && lm) lm->ShowResult(self->LastStepTransform(), Result::True, true);
            },
            nullptr);
        host->Init();
        return;
    }
    SetShown(marshmallow, false);
    StartBalance(step);
}

// The strings are the names under which the markers are bound, so renaming a member must leave its
// string as the content has it.
WH_REGISTER_COMPONENT(Level10Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcGardenStartPos", &Level10Controller::mcGardenStartPos);
    f.Field("mcGardenEnd0", &Level10Controller::mcGardenEnd0);
    f.Field("mcGardenEnd1", &Level10Controller::mcGardenEnd1);
    f.Field("mcGardenEnd2", &Level10Controller::mcGardenEnd2);
    f.Field("mcGardenEnd3", &Level10Controller::mcGardenEnd3);
    f.Field("catGardenStartPos", &Level10Controller::catGardenStartPos);
    f.Field("catGardenEndPos", &Level10Controller::catGardenEndPos);
    f.Field("camGardenEndPos", &Level10Controller::camGardenEndPos);
    f.Field("catLivingEndPos", &Level10Controller::catLivingEndPos);
    f.Field("mcLivingEndPos", &Level10Controller::mcLivingEndPos);
    BalanceLevel::BindPuzzleFields(f);
}
