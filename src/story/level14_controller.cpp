#include "story/level14_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/bed_room_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level14Controller::StartLevel() {
    LevelBase::StartLevel();
    // Both saved flags restart at 0, so the bed is neither unlocked nor bought until the story
    // offers it again.
    PlayerDataPrefabs::BEDROOM_UNLOCK_BED(0);
    PlayerDataPrefabs::BUY_BEDROOM_BED(0);
    Stage(*this, HousePosition::LivingRoom, At(mcPos), kFacingRight);
    if (MCCatController* cat = StoryCat()) cat->gameObject()->SetActive(true);
    PutCameraX(At(mcPos).x + 2);
    camFollow = false;
    Step1();
}

void Level14Controller::LateUpdate() {
    if (!camFollow) return;
    MCController* mc = mcController.Get();
    if (!mc) return;
    float x = mc->transform()->position().x;
    float stop = At(camLivingEndPos).x - 2;
    if (stepIndex == 1) {
        PutCameraX(x + 2);
        if (x >= stop) camFollow = false;
    } else if (stepIndex == 2) {
        // Upstairs the camera is in the bedroom with the MC from the first frame, kept inside
        // the bedroom's edges, rather than left in the living room below.
        SetCameraX(x + 2);
    }
}

void Level14Controller::Step1() {
    OnStep();
    RoomSoon(HousePosition::BedRoom);  // shown by the next step
    Idle(*this, true);
    if (MCCatController* cat = StoryCat())
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(mcCatPos), kFacingLeft);
    Extensions::StartDelayMethod(this, 1, [this] {
        MCCatController* cat = StoryCat();
        if (!cat) return;
        cat->ChangeAnimation(MCCatAnimType::Run, true, At(mcCatPos), kFacingRight);
        MoveAt(this, cat->transform(), At(mcCatMovePos), MCController::runSpeed, [this] {
            MCCatController* c = StoryCat();
            if (!c) return;
            c->transform()->localEulerAngles = kFacingLeft;
            MoveAt(this, c->transform(), At(mcCatEndPos), MCController::runSpeed);
        });
    });
    Extensions::StartDelayMethod(this, 2, [this] {
        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            camFollow = true;
            MCController* mc = mcController.Get();
            if (!mc) return;
            WalkPath(this, mc, {At(mcPos), At(mcMovePos), At(mcCatMovePos)}, [this] {
                camFollow = false;
                MCController* m = mcController.Get();
                if (!m) return;
                m->transform()->localEulerAngles = kFacingLeft;
                MoveFor(
                    this, m->transform(), At(mcCatEndPos),
                    Vector3::Distance(At(mcCatMovePos), At(mcCatEndPos)) * MCController::walkSpeed,
                    [this] { Step2(); });
            });
        });
    });
}

void Level14Controller::Step2() {
    OnStep();
    camFollow = true;
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::BedRoom);
    // The cat has gone ahead out of sight; it comes back at the end.
    if (MCCatController* cat = StoryCat()) cat->gameObject()->SetActive(false);
    MCController* mc = mcController.Get();
    if (!mc) return;
    mc->transform()->SetPosition(At(bedRoomMCStartPos));
    LateUpdate();
    MoveAt(this, mc->transform(), At(bedRoomMCPos), MCController::walkSpeed, [this] {
        camFollow = false;
        if (MCController* m = mcController.Get()) m->PlayAnimation("Thinking", true);
        // The look 4 units aside would put the MC past the right edge of a portrait view: it
        // goes as far as keeps him on screen, in the same 0.8 s.
        float seconds = 4 * MCController::walkSpeed;
        PanCameraX(this, LookBeside(At(bedRoomMCPos).x, -4), seconds, [this] {
            Bubble(BubbleType::MCBubble, bubbleChat2, [this] {
                PlayerDataPrefabs::BEDROOM_UNLOCK_BED(1);
                if (BedRoomController* room = BedRoom()) {
                    room->SetBedState(false);
                    // The room keeps its add buttons hidden; the offer shows this one.
                    SetShown(room->addBedButton.Get(), true);
                }
                isPlayable = true;
            });
        });
    });
}

// Until Step2 makes the offer the button is not shown; the room may be missing, in which case a
// null button is passed.
void Level14Controller::Update() {
    BedRoomController* room = BedRoom();
    if (!TakeTap(*this, room ? room->addBedButton.Get() : nullptr)) return;
    Step3();
}

void Level14Controller::Step3() {
    isPlayable = false;
    OnStep();
    // The puzzle covers the room; the MC would stand in front of its dots.
    StartBoard(
        *this, stepIndex - 1, Aside::MC, [this] { Step4(); }, StepResultLater(false),
        BoardAt::View);
}

void Level14Controller::Step4() {
    // Only the first win may close the board and finish the script.
    if (!FirstWin()) return;
    EndBoard(*this, Aside::MC);
    FinishScript();
}

void Level14Controller::Celebrate(std::function<void()> finish) {
    chapter::Celebrate(
        *this,
        [] {
            if (BedRoomController* room = BedRoom()) room->SetBedState(true);
        },
        {bubbleChat3}, ItemType::Bed, std::move(finish), Choice::AfterPause,
        // The cat comes back to try the bed before the choice.
        [this](std::function<void()> next) {
            // Passing next on as the run's end callback keeps the rest of the ending waiting until
            // the cat arrives.
            CatRunsTo(this, At(bedRoomCatPos), At(bedRoomCatEndPos), MCController::walkSpeed,
                      std::move(next));
        });
}

WH_REGISTER_COMPONENT(Level14Controller, f) {
    using C = Level14Controller;
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &C::mcPos).Field("mcMovePos", &C::mcMovePos);
    f.Field("mcCatPos", &C::mcCatPos).Field("mcCatMovePos", &C::mcCatMovePos);
    f.Field("mcCatEndPos", &C::mcCatEndPos).Field("camLivingEndPos", &C::camLivingEndPos);
    f.Field("bedRoomMCStartPos", &C::bedRoomMCStartPos).Field("bedRoomMCPos", &C::bedRoomMCPos);
    f.Field("bedRoomCatPos", &C::bedRoomCatPos).Field("bedRoomCatEndPos", &C::bedRoomCatEndPos);
    // StartLevel clears this flag, so a bound value of true does not start the camera early.
    f.Field("camFollow", &C::camFollow);
}
