/*
 * Plays the bedroom chapter from a staged entrance to the win of the wardrobe. StartLevel resets
 * the saved wardrobe and sets the scene, then Step1 runs the walk, the talk and the pan as a chain
 * of callbacks, with the cat's hop beside it. The chain ends by setting isPlayable, and Update
 * then waits for a tap on the room's add button. That tap starts the board, and its win leads
 * through Step3 to the ending.
 */
#include "story/level17_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "platform/camera.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

namespace {
// The last pan looks ahead at the wardrobe, but never so far that the sitting MC leaves the
// screen.
constexpr float kLookAhead = 5;
}  // namespace

void Level17Controller::StartLevel() {
    LevelBase::StartLevel();
    PlayerDataPrefabs::BEDROOM_UNLOCK_CABINET(0);
    // No variant in use: a replayed chapter starts without a wardrobe.
    PlayerDataPrefabs::BEDROOM_CABINET_USED(0);
    Stage(*this, HousePosition::BedRoom, At(mcPos), kFacingRight);
    StageCat(At(catPos));
    // The same 3 units that LateUpdate hands to FollowMC, so the camera already stands at its
    // follow distance when the walk begins: an MC at x = 4 puts it at 7.
    SetCameraX(At(mcPos).x + 3);
    camFollow = false;
    Step1();
}

void Level17Controller::Step1() {
    OnStep();
    if (MCCatController* cat = StoryCat())
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catPos), kFacingRight);
    std::vector<Vector3> route{At(mcPosMove1), At(mcPosMove2), At(mcPosEnd)};
    // The route leaves out the start, so that is passed separately. From (0, 0) through (3, 0),
    // (3, 4) and (5, 4) the length is 3 + 4 + 2 = 9 and the walk lasts 9 * walkSpeed: the speed
    // constants are time per unit, so a larger one is slower.
    float length = PathLength(At(mcPos), route);
    Extensions::StartDelayMethod(this, 1, [this, route, length] {
        MCController* mc = mcController.Get();
        if (!mc) return;
        mc->transform()->localEulerAngles = kFacingRight;
        StartWalking(mc);
        camFollow = true;
        MovePath(this, mc->transform(), route, length * MCController::walkSpeed, [this] {
            StopFollowing();
            if (MCController* m = mcController.Get()) m->PlayAnimation("Sit Down", true);
            Extensions::StartDelayMethod(this, 1, [this] {
                SayInTurn(*this, {bubbleChat1, {BubbleType::CatBubble, bubbleChat2}}, [this] {
                    MCController* m = mcController.Get();
                    float x = m ? LookBeside(m->transform()->position().x, kLookAhead)
                                : CameraAt().x + kLookAhead;
                    PanCameraX(this, x, 2 * MCController::walkSpeed, [this] {
                        PlayerDataPrefabs::BEDROOM_UNLOCK_CABINET(1);
                        if (BedRoomController* room = BedRoom()) {
                            room->SetCabinetState(false);
                            // The room keeps its add buttons hidden; the offer shows one.
                            SetShown(room->addCabinetButton.Get(), true);
                        }
                        isPlayable = true;
                    });
                });
            });
        });
        // Counted from the MC's first step, not from his arrival, so the cat sets off 3 seconds
        // after Step1 began, however long the walk is.
        Extensions::StartDelayMethod(this, 2, [this] { CatHopsOnTheBed(); });
    });
}

// Trot, jump and run are chained, each started from the end of the one before. The cat is looked
// up afresh in each callback, and a null result ends the chain there.
void Level17Controller::CatHopsOnTheBed() {
    MCCatController* cat = StoryCat();
    if (!cat) return;
    cat->ChangeAnimation(MCCatAnimType::Run, true, At(catPos), kFacingRight);
    // The cat trots at the MC's walking pace here.
    MoveAt(this, cat->transform(), At(catMovePos), MCController::walkSpeed, [this] {
        MCCatController* c = StoryCat();
        if (!c) return;
        c->ChangeAnimation(MCCatAnimType::JumpOnePlace, false, At(catMovePos), kFacingRight);
        Extensions::StartDelayMethod(this, 0.1f, [this] {
            MCCatController* c = StoryCat();
            if (!c) return;
            // MoveFor takes a total time where MoveAt takes time per unit, so the jump lasts one
            // second however far catJumpPos is.
            MoveFor(this, c->transform(), At(catJumpPos), 1, [this] {
                MCCatController* c = StoryCat();
                if (!c) return;
                c->ChangeAnimation(MCCatAnimType::Run, true, At(catJumpPos), kFacingRight);
                MoveAt(this, c->transform(), At(catEndPos), MCController::runSpeed, [this] {
                    if (MCCatController* c = StoryCat())
                        c->ChangeAnimation(MCCatAnimType::Idle, true, At(catEndPos), kFacingRight);
                });
            });
        });
    });
}

void Level17Controller::LateUpdate() {
    // After the frame's tweens, so the camera keeps pace with the walk.
    if (camFollow) FollowMC(*this, 3);
}

// LateUpdate does nothing once camFollow is false, so it has to run before the flag is cleared.
void Level17Controller::StopFollowing() {
    LateUpdate();
    camFollow = false;
}

void Level17Controller::Update() {
    BedRoomController* room = BedRoom();
    if (!TakeTap(*this, room ? room->addCabinetButton.Get() : nullptr)) return;
    isPlayable = false;
    Step2();
}

void Level17Controller::Step2() {
    // The camera stops at the bedroom's edge well left of where the step stands: the board is
    // built in the middle of the view, so every tile is on the screen.
    StartBoard(
        *this, stepIndex, Aside::Room, [this] { Step3(); }, nullptr, BoardAt::View);
    OnStep();
}

void Level17Controller::Step3() {
    if (!FirstWin()) return;
    EndBoard(*this, Aside::Room);
    FinishScript();
}

void Level17Controller::Celebrate(std::function<void()> finish) {
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // helper.
    chapter::Celebrate(
        *this,
        [] {
            if (BedRoomController* room = BedRoom()) room->SetCabinetState(true);
        },
        {bubbleChat3}, ItemType::BedRoomCabinet, std::move(finish));
}

// The names tie the prefab's fields to the members, so a new position needs an entry here as well
// as in the class.
WH_REGISTER_COMPONENT(Level17Controller, f) {
    using C = Level17Controller;
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &C::mcPos).Field("mcPosMove1", &C::mcPosMove1);
    f.Field("mcPosMove2", &C::mcPosMove2).Field("mcPosEnd", &C::mcPosEnd);
    f.Field("catPos", &C::catPos).Field("catMovePos", &C::catMovePos);
    f.Field("catJumpPos", &C::catJumpPos).Field("catEndPos", &C::catEndPos);
}
