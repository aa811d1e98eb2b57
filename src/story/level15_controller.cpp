/*
 * Runs one scripted bedroom chapter as a chain of callbacks: a bubble, a walk, an offer, a tap, a
 * board and a celebration. StartLevel clears the saved curtain values and enters Step1, whose last
 * callback raises isPlayable. Update then waits for a tap on the curtain button and starts the
 * board in Step2, and the board's callback leads to Step3, which closes the script. Callbacks look
 * up the MC, the cat and the room again when they run, because time has passed since they were
 * queued.
 */
#include "story/level15_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level15Controller::StartLevel() {
    LevelBase::StartLevel();
    PlayerDataPrefabs::BEDROOM_UNLOCK_CURTAIN(0);
    PlayerDataPrefabs::BUY_BEDROOM_CURTAIN(0);
    Stage(*this, HousePosition::BedRoom, At(mcPos), kFacingLeft);
    StageCat(At(catPos));
    // The same 4 units to the left that LateUpdate keeps, so the view does not jump on the first
    // followed frame.
    PutCameraX(At(mcPos).x - 4);
    Step1();
}

void Level15Controller::LateUpdate() {
    // The camera stays left of the MC from the first frame to the last, inside the room.
    FollowMC(*this, -4);
}

void Level15Controller::Step1() {
    OnStep();
    Idle(*this, true);
    if (MCCatController* cat = StoryCat())
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catPos), kFacingRight);
    Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
        // The cat runs its own path in the time the MC walks its one.
        float length = PathLength(At(mcPos), {At(mcPosMove1), At(mcPosMove2), At(mcPosEnd)});
        // Both delays count from the end of the bubble: the MC leaves after 1 s, the cat after 2
        // s. The offer hangs on the end of the MC's walk alone and does not wait for the cat.
        Extensions::StartDelayMethod(this, 1, [this] {
            MCController* mc = mcController.Get();
            if (!mc) return;
            WalkPath(this, mc, {At(mcPos), At(mcPosMove1), At(mcPosMove2), At(mcPosEnd)}, [this] {
                if (MCController* m = mcController.Get()) m->PlayAnimation("Idle", true);
                auto offer = [this] {
                    PlayerDataPrefabs::BEDROOM_UNLOCK_CURTAIN(1);
                    if (BedRoomController* room = BedRoom()) {
                        room->SetCurtainState(false);
                        // The room keeps its add buttons hidden; the offer shows this.
                        SetShown(room->bedCurtainButton.Get(), true);
                    }
                    isPlayable = true;
                };
                // With a camera controller the offer is its callback; without one it is made at
                // once, so the chapter still becomes playable.
                if (CameraMoveController* cam = CameraMoveController::Existing())
                    cam->MoveToEdge(true, offer);
                else
                    offer();
            });
        });
        // The speed constants are time per unit, so distance times constant is a duration: a route
        // of 6 units gives the cat 6 * runSpeed. The length is the MC's, although the cat's path
        // ends at catEndPos.
        Extensions::StartDelayMethod(this, 2, [this, length] {
            MCCatController* cat = StoryCat();
            if (!cat) return;
            cat->ChangeAnimation(MCCatAnimType::Run, true, At(catPos), kFacingLeft);
            MovePath(
                this, cat->transform(), {At(catPos), At(mcPosMove1), At(mcPosMove2), At(catEndPos)},
                length * MCController::runSpeed, [this] {
                    if (MCCatController* c = StoryCat())
                        c->ChangeAnimation(MCCatAnimType::Idle, true, At(catEndPos), kFacingLeft);
                });
        });
    });
}

void Level15Controller::Update() {
    BedRoomController* room = BedRoom();
    if (!TakeTap(*this, room ? room->bedCurtainButton.Get() : nullptr)) return;
    isPlayable = false;
    Step2();
}

void Level15Controller::Step2() {
    // The board takes stepIndex before OnStep moves it on, so these two calls must keep their
    // order.
    StartBoard(
        *this, stepIndex, Aside::MCAndCat, [this] { Step3(); }, nullptr, BoardAt::View);
    OnStep();
}

void Level15Controller::Step3() {
    if (!FirstWin()) return;
    EndBoard(*this, Aside::MCAndCat);
    FinishScript();
}

void Level15Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (BedRoomController* room = BedRoom()) room->SetCurtainState(true);
        },
        {bubbleChat2}, ItemType::BedRoomCurtain, std::move(finish));
}

WH_REGISTER_COMPONENT(Level15Controller, f) {
    using C = Level15Controller;
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &C::mcPos).Field("mcPosMove1", &C::mcPosMove1);
    f.Field("mcPosMove2", &C::mcPosMove2).Field("mcPosEnd", &C::mcPosEnd);
    f.Field("catPos", &C::catPos).Field("catEndPos", &C::catEndPos);
}
