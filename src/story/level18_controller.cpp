/*
 * Takes the MC and the cat from the bedroom down to the living room and offers a plant there.
 * Step1 ends when the cat reaches the bedroom's exit, which calls Step2 to change rooms and start
 * both on the stairs. From then on the MC alone carries the story: his arrival leads to the
 * thought bubble, the add button and isPlayable. Update turns the tap on that button into Step3,
 * which starts the board, and its win calls Step4.
 */
#include "story/level18_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level18Controller::StartLevel() {
    LevelBase::StartLevel();
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_POT(0);
    // No variant in use: a replayed chapter starts without the plant.
    PlayerDataPrefabs::LIVINGROOM_POT_USED(0);
    Stage(*this, HousePosition::BedRoom, At(mcPos), kFacingRight);
    StageCat(At(catPos));
    // A fixed view for the whole bedroom scene: camFollow stays false until the MC has come down
    // the stairs in Step2.
    SetCameraX(At(mcPos).x + 5);
    camFollow = false;
    Step1();
}

void Level18Controller::Step1() {
    OnStep();
    RoomSoon(HousePosition::LivingRoom);  // shown by the next step
    if (MCController* mc = mcController.Get()) {
        mc->PlayAnimation("Idle", true);
        mc->setShooesSkin(MCController::SHOES_WALK);
    }
    // The cat waits in its idle pose until its own delayed start, after the MC's bubble is done.
    if (MCCatController* cat = StoryCat())
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catPos), kFacingRight);
    Extensions::StartDelayMethod(this, 0.5f, [this] {
        if (MCController* mc = mcController.Get()) mc->PlayAnimation("Idle", true);
        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            // Asked again as he sets off: a shop opened in the meantime may have pushed what
            // the step's start asked for out of the cache.
            RoomSoon(HousePosition::LivingRoom);
            // Both legs to the door take the MC's distance; the cat starts 1.6 s later.
            float d = Vector3::Distance(At(mcPos), At(mcBedEndPos));
            // The null callback means nobody waits for the MC here; the cat's run below decides
            // when the rooms change.
            if (MCController* mc = mcController.Get())
                WalkStraight(this, mc, At(mcBedEndPos), d * MCController::walkSpeed, nullptr);
            Extensions::StartDelayMethod(this, 0.5f, [this, d] {
                MCCatController* cat = StoryCat();
                if (!cat) return;
                cat->ChangeAnimation(MCCatAnimType::JumpOnePlace, true, At(catPos), kFacingRight);
                Extensions::StartDelayMethod(this, 0.1f, [this, d] {
                    MCCatController* cat = StoryCat();
                    if (!cat) return;
                    MoveFor(this, cat->transform(), At(catJumpPos), 1, [this, d] {
                        MCCatController* cat = StoryCat();
                        if (!cat) return;
                        cat->ChangeAnimation(MCCatAnimType::Run, true, At(catJumpPos),
                                             kFacingRight);
                        // The time comes from the MC's distance d, not from the cat's own path.
                        // With d = 10 the cat needs 10 * runSpeed from catJumpPos, so it arrives
                        // 1.6 seconds plus that after the MC set off.
                        MoveFor(this, cat->transform(), At(mcBedEndPos), d * MCController::runSpeed,
                                [this] { Step2(); });
                    });
                });
            });
        });
    });
}

void Level18Controller::Step2() {
    // The stairs scene may begin just once: a repeated call would put both back at the top and
    // start a second set of moves.
    if (downstairs_) return;
    downstairs_ = true;
    OnStep();
    // The order matters below. FollowMC works from the MC's position, so he must stand at the top
    // of the stairs before the camera is set, and the cat is switched on after ShowRoom because
    // the room would hide it again.
    MCController* mc = mcController.Get();
    MCCatController* cat = StoryCat();
    // Down the stairs facing the way he goes.
    if (mc) mc->PlaceAt(At(stairTopPos), FacingTo(At(stairTopPos).x, At(stairBottomPos).x));
    if (cat) cat->PlaceAt(At(stairTopPos));
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::LivingRoom);
    // The camera comes down with the room: the living room from its first frame.
    FollowMC(*this, -3);
    // The room's start-up hides the story cat; the chapter keeps it on stage.
    if (cat) cat->gameObject()->SetActive(true);

    // The way down is timed in two parts, s for the stairs and r for the floor. If the stairs are
    // 5 long and the floor route 4 + 2 + 6 = 12, the MC takes 5 * walkSpeed and then 12 *
    // walkSpeed.
    float s = Vector3::Distance(At(stairTopPos), At(stairBottomPos));
    std::vector<Vector3> mcRoute{At(stairMovePos), At(mcMovePos), At(mcLivingEndPos)};
    float r = PathLength(At(stairBottomPos), mcRoute);
    // mcRoute and r are captured by value because Step2 has long returned when the stairs are
    // done.
    if (mc)
        MoveFor(this, mc->transform(), At(stairBottomPos), s * MCController::walkSpeed,
                [this, mcRoute, r] {
                    MCController* mc = mcController.Get();
                    if (!mc) return;
                    // The camera holds still while he is on the stairs and follows from the bottom
                    // on. The lead of -3 puts it to his left, the way he now walks: at x = 20 it
                    // aims for 17.
                    camFollow = true;
                    mc->transform()->localEulerAngles = kFacingLeft;
                    MovePath(this, mc->transform(), mcRoute, r * MCController::walkSpeed, [this] {
                        StopFollowing();
                        MCController* mc = mcController.Get();
                        if (mc) mc->PlayAnimation("Thinking", true);
                        Extensions::StartDelayMethod(this, 2, [this] {
                            Bubble(BubbleType::MCBubble, bubbleChat2, [this] {
                                if (MCController* mc = mcController.Get())
                                    mc->PlayAnimation("Idle", true);
                                // The offer is opened in this order so that input is accepted
                                // last, when the unlock is saved and the button is on the screen.
                                PlayerDataPrefabs::LIVINGROOM_UNLOCK_POT(1);
                                if (LivingRoomController* room = LivingRoom()) {
                                    room->SetPotState(false);
                                    SetShown(room->addPotButton.Get(), true);
                                }
                                isPlayable = true;
                            });
                        });
                    });
                });
    // The cat leaves half a second after the MC. Its arrival only changes its pose, so the story
    // does not depend on who is first.
    Extensions::StartDelayMethod(this, 0.5f, [this, s, r] {
        MCCatController* cat = StoryCat();
        if (!cat) return;
        // The cat's legs last what the MC's last, whoever arrives first.
        MoveFor(this, cat->transform(), At(stairBottomPos), s * MCController::runSpeed, [this, r] {
            MCCatController* cat = StoryCat();
            if (!cat) return;
            cat->transform()->localEulerAngles = kFacingLeft;
            // The time uses r, the MC's floor route, although the cat stops at catLivingEndPos.
            // With r = 12 and a cat route of 10 it still takes 12 * runSpeed, a little slower than
            // its usual run.
            MovePath(this, cat->transform(), {At(stairMovePos), At(mcMovePos), At(catLivingEndPos)},
                     r * MCController::runSpeed, [this] {
                         if (MCCatController* c = StoryCat())
                             c->ChangeAnimation(MCCatAnimType::Idle, true, At(catLivingEndPos),
                                                kFacingLeft);
                     });
        });
    });
}

void Level18Controller::LateUpdate() {
    // After the frame's tweens, so the camera keeps pace with the walk.
    if (camFollow) FollowMC(*this, -3);
}

// The flag is cleared after the call, since LateUpdate moves the camera only while it is set.
void Level18Controller::StopFollowing() {
    LateUpdate();
    camFollow = false;
}

void Level18Controller::Update() {
    // The room may be absent, and then TakeTap gets a null button instead of a read through a null
    // room.
    LivingRoomController* room = LivingRoom();
    if (!TakeTap(*this, room ? room->addPotButton.Get() : nullptr)) return;
    isPlayable = false;
    Step3();
}

void Level18Controller::Step3() {
    // The board is given stepIndex as it stands before OnStep, so swapping the two calls would
    // hand it another number.
    StartBoard(
        *this, stepIndex, Aside::Room, [this] { Step4(); }, nullptr);
    OnStep();
}

void Level18Controller::Step4() {
    // Nothing below runs unless FirstWin() agrees, which keeps the board from being closed and the
    // ending started by a later win call.
    if (!FirstWin()) return;
    EndBoard(*this, Aside::Room);
    FinishScript();
}

void Level18Controller::Celebrate(std::function<void()> finish) {
    // Without the namespace the call would find this member, not the helper. The lambda captures
    // nothing and looks the room up when it runs.
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetPotState(true);
        },
        {bubbleChat3}, ItemType::LivingRoomPot, std::move(finish));
}

// Each position used by the steps has to be bound here under its prefab name.
WH_REGISTER_COMPONENT(Level18Controller, f) {
    using C = Level18Controller;
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &C::mcPos).Field("catPos", &C::catPos).Field("catJumpPos", &C::catJumpPos);
    f.Field("mcBedEndPos", &C::mcBedEndPos).Field("mcLivingEndPos", &C::mcLivingEndPos);
    f.Field("catLivingEndPos", &C::catLivingEndPos).Field("mcMovePos", &C::mcMovePos);
    f.Field("stairTopPos", &C::stairTopPos).Field("stairBottomPos", &C::stairBottomPos);
    f.Field("stairMovePos", &C::stairMovePos);
}
