/*
 * Runs the bedroom-to-living-room chase as two timelines, one for the cat and one for the MC,
 * started together and linked by delays instead of by waiting for each other. The MC's timeline
 * drives the chapter: its walk to the bedroom's end starts Step2, and its arrival at the TV leads
 * to the bubble that sets isPlayable. Update then turns a tap on the TV into Step3, which starts
 * the balance puzzle. The cat's tweens never advance a step, so the story goes on even without a
 * cat.
 */
#include "story/level10_swap_controller.h"

#include "core/extensions.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/prefab_fields.h"
#include "platform/tween.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

namespace {
// The leap starts at 0.1 s and takes 1 s, so the cat lands at 1.1 s. kBubbleAt counts from the
// start of Step1 too, which puts the bubble 0.15 s after the landing; changing the jump's times
// means moving the bubble as well.
constexpr float kJumpDelay = 0.1f;
constexpr float kJumpSeconds = 1;
constexpr float kBubbleAt = 1.25f;
constexpr float kMcStairsDelay = 1;
constexpr float kThinkSeconds = 2;
}  // namespace

void Level10SwapController::StartLevel() {
    LevelBase::StartLevel();
    Stage(*this, HousePosition::BedRoom, At(mcPos), kFacingRight);
    StageCat(At(catPos));
    // The camera is asked to stand 5 units to the right of the MC, for example at 8 when he is at
    // 3. It gets no further orders until Step2 places it at the stairs.
    SetCameraX(At(mcPos).x + CAMERA_START_OFFSET);
    // Update follows in whatever step the level is while this is on, so it has to be off through
    // the bedroom and the stairs.
    camFollow = false;
    Step1();
}

void Level10SwapController::Step1() {
    OnStep();
    RoomSoon(HousePosition::LivingRoom);  // shown by the next step
    if (MCController* mc = mcController.Get()) {
        mc->PlayAnimation("Idle", true);
        mc->setShooesSkin(MCController::SHOES_WALK);
    }
    if (MCCatController* cat = StoryCat()) {
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catPos), kFacingRight);
        cat->ChangeAnimation(MCCatAnimType::JumpOnePlace, true, At(catPos), kFacingRight);
    }
    // One length serves both characters: the MC's walk takes bedWalk times walkSpeed, and the
    // cat's run takes bedWalk times runSpeed although it starts from catJumpPos.
    float bedWalk = Vector3::Distance(At(mcPos), At(mcBedEndPos));
    Extensions::StartDelayMethod(this, kJumpDelay, [this, bedWalk] {
        MCCatController* cat = StoryCat();
        if (!cat) return;
        engine::Tween::Move(cat->transform(), At(catJumpPos), kJumpSeconds)
            .SetLink(this)
            .OnComplete([this, bedWalk] {
                MCCatController* c = StoryCat();
                if (!c) return;
                // Run is set at catJumpPos, the point where the leap has just ended, so the change
                // of animation does not shift the cat.
                c->ChangeAnimation(MCCatAnimType::Run, true, At(catJumpPos), kFacingRight);
                engine::Tween::Move(c->transform(), At(mcBedEndPos),
                                    bedWalk * MCController::runSpeed)
                    .SetLink(this);
            });
    });
    // The cat's run begins at 1.1 s and the MC's walk at 1.25 s at the earliest, both timed from
    // bedWalk. As long as runSpeed is not above walkSpeed, the cat's tween is over before Step2
    // puts the cat on the stairs.
    Extensions::StartDelayMethod(this, kBubbleAt, [this, bedWalk] {
        if (MCController* mc = mcController.Get()) mc->PlayAnimation("Idle", true);
        Bubble(BubbleType::MCBubble, bubbleChat1, [this, bedWalk] {
            WalkStraight(this, mcController.Get(), At(mcBedEndPos),
                         bedWalk * MCController::walkSpeed, [this] { Step2(); });
        });
    });
}

void Level10SwapController::Step2() {
    OnStep();
    MCController* mc = mcController.Get();
    MCCatController* cat = StoryCat();
    // Both are moved to the top of the stairs in the same call that switches the room, so neither
    // is seen at its bedroom position in the living room.
    if (mc) mc->transform()->SetPosition(At(stairTopPos));
    if (cat) cat->transform()->SetPosition(At(stairTopPos));
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::LivingRoom);
    if (LivingRoomController* room = LivingRoom()) room->SetTVState(false, true);
    // The camera still looks at the bedroom; it meets the MC at the top of the stairs.
    SetCameraX(At(stairTopPos).x + CAMERA_LEAD);
    // Sets the duration of the cat's and the MC's way down, and of the cat's path after it.
    float stairs = Vector3::Distance(At(stairTopPos), At(stairBottomPos));
    if (cat) {
        engine::Tween::Move(cat->transform(), At(stairBottomPos), stairs * MCController::runSpeed)
            .SetLink(this)
            .OnComplete([this, stairs] {
                MCCatController* c = StoryCat();
                if (!c) return;
                c->transform()->localEulerAngles = kFacingLeft;
                // The duration comes from the length of the stairs, not of this path, so the cat's
                // pace changes with the markers: stairs of 6 units and a path of 9 give 1.5 times
                // its pace on the stairs. The first point is where it already stands, and linear
                // easing keeps the pace even.
                engine::Tween::Path(
                    c->transform(),
                    {At(stairBottomPos), At(stairMovePos), At(mcMovePos), At(catLivingEndPos)},
                    stairs * MCController::runSpeed, engine::PathType::Linear,
                    engine::PathMode::Full3D, 10)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(this)
                    .OnComplete([this] {
                        if (MCCatController* s = StoryCat())
                            s->ChangeAnimation(MCCatAnimType::Idle, true, At(catLivingEndPos),
                                               kFacingRight);
                    });
            });
    }
    // Gives the cat a head start of one second; the delay runs from the start of Step2 and does
    // not wait for the cat to reach the bottom.
    Extensions::StartDelayMethod(this, kMcStairsDelay, [this, stairs] {
        WalkStraight(
            this, mcController.Get(), At(stairBottomPos), stairs * MCController::walkSpeed, [this] {
                // The camera stays at the top of the stairs while the MC comes down, and starts to
                // follow when he reaches the bottom.
                camFollow = true;
                if (MCController* m = mcController.Get())
                    m->transform()->localEulerAngles = kFacingLeft;
                WalkPath(this, mcController.Get(),
                         {At(stairBottomPos), At(stairMovePos), At(mcMovePos), At(mcLivingEndPos)},
                         [this] {
                             // Turns the cat when the MC arrives, whether or not its own path has
                             // ended; the end of that path sets the same facing.
                             if (MCCatController* c = StoryCat())
                                 c->transform()->localEulerAngles = kFacingRight;
                             if (MCController* m = mcController.Get()) {
                                 m->transform()->localEulerAngles = kFacingRight;
                                 m->PlayAnimation("Thinking", true);
                             }
                             Extensions::StartDelayMethod(this, kThinkSeconds, [this] {
                                 Bubble(BubbleType::MCBubble, bubbleChat2, [this] {
                                     // Set after the thinking pause and the bubble, so an earlier
                                     // tap on the TV finds the level not yet playable.
                                     isPlayable = true;
                                     if (LivingRoomController* room = LivingRoom())
                                         SetShown(room->hand.Get(), true);
                                 });
                             });
                         });
            });
    });
}

void Level10SwapController::Update() {
    // The lead is the same on the whole way, so unlike a camera that changes sides this one needs
    // no look at stepIndex.
    if (camFollow) FollowMC(*this, CAMERA_LEAD);
    if (!TappedTheTv()) return;
    // The flag and the hand are taken back together, before the puzzle opens over the room.
    isPlayable = false;
    if (LivingRoomController* room = LivingRoom()) SetShown(room->hand.Get(), false);
    Step3();
}

void Level10SwapController::Step3() {
    // OnStep comes first because CurrentStepObject is read right after it and must give the
    // puzzle's step, not the walk's.
    OnStep();
    StartBalance(CurrentStepObject());
}

// Binds the ten markers by name between the shared frame fields and the puzzle's own.
WH_REGISTER_COMPONENT(Level10SwapController, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level10SwapController::mcPos);
    f.Field("catPos", &Level10SwapController::catPos);
    f.Field("catJumpPos", &Level10SwapController::catJumpPos);
    f.Field("mcBedEndPos", &Level10SwapController::mcBedEndPos);
    f.Field("mcLivingEndPos", &Level10SwapController::mcLivingEndPos);
    f.Field("catLivingEndPos", &Level10SwapController::catLivingEndPos);
    f.Field("mcMovePos", &Level10SwapController::mcMovePos);
    f.Field("stairTopPos", &Level10SwapController::stairTopPos);
    f.Field("stairBottomPos", &Level10SwapController::stairBottomPos);
    f.Field("stairMovePos", &Level10SwapController::stairMovePos);
    BalanceLevel::BindPuzzleFields(f);
}
