/*
 * Plays a living-room scene that leads to an offer of a cat seat and then a board game. StartLevel
 * resets the seat's saved state and enters Step1, where the MC's walk, a pause and three spoken
 * lines lead to the add button. Update waits for a tap on that button and enters Step2, whose
 * board calls Step3 on a win. Celebrate supplies the chapter's own ending.
 */
#include "story/level11_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level11Controller::StartLevel() {
    LevelBase::StartLevel();
    // Both saved flags go back to 0, so a replay starts without the seat. Step1 sets the unlock
    // flag to 1 again when the offer appears.
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(0);
    PlayerDataPrefabs::BUY_LIVINGROOM_CATSIT(0);
    Stage(*this, HousePosition::LivingRoom, At(mcPos), kFacingRight);
    if (MCCatController* cat = StoryCat()) {
        cat->gameObject()->SetActive(true);
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catStartPos), kFacingRight);
    }
    Step1();
}

void Level11Controller::LateUpdate() {
    // The camera stays on the MC from the first frame to the last, board and ending included.
    FollowMC(*this, 1, false);
}

void Level11Controller::Update() {
    // The button belongs to the room, so it is looked up on each frame, and a missing room yields
    // a null button.
    LivingRoomController* room = LivingRoom();
    if (!TakeTap(*this, room ? room->addCatSitButon.Get() : nullptr)) return;
    Step2();
}

// Starts two chains that do not wait for each other. The MC's chain walks, thinks for 2 seconds,
// talks and makes the offer; the cat's chain begins after half a second and only moves the cat.
void Level11Controller::Step1() {
    OnStep();
    if (MCController* mc = mcController.Get()) {
        WalkStraightFrom(this, mc, At(mcPos), At(mcEndPos), [this] {
            if (MCController* m = mcController.Get()) m->PlayAnimation("Thinking", true);
            Extensions::StartDelayMethod(this, 2, [this] {
                SayInTurn(*this, {bubbleChat1, {BubbleType::CatBubble, bubbleChat2}, bubbleChat3},
                          [this] {
                              if (MCController* m = mcController.Get())
                                  m->PlayAnimation("Idle", true);
                              PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATSIT(1);
                              if (LivingRoomController* room = LivingRoom()) {
                                  room->SetCatSitState(false);
                                  // The room keeps its add buttons hidden; the offer
                                  // shows this one.
                                  SetShown(room->addCatSitButon.Get(), true);
                              }
                              // Comes last, once the unlock is stored and the button is on show.
                              isPlayable = true;
                          });
            });
        });
    }
    Extensions::StartDelayMethod(this, 0.5f, [this] {
        MCCatController* cat = StoryCat();
        if (!cat) return;
        cat->ChangeAnimation(MCCatAnimType::Run, true, At(catStartPos), kFacingRight);
        MoveAt(this, cat->transform(), At(catEndPos), MCController::runSpeed, [this] {
            if (MCCatController* c = StoryCat())
                c->ChangeAnimation(MCCatAnimType::Idle, true, At(catEndPos), kFacingRight);
        });
    });
}

void Level11Controller::Step2() {
    isPlayable = false;
    // The board gets stepIndex as it stands before OnStep. Swapping the two calls would call for
    // stepIndex - 1 instead.
    StartBoard(
        *this, stepIndex, Aside::MCAndCat, [this] { Step3(); }, nullptr, BoardAt::View);
    OnStep();
}

void Level11Controller::Step3() {
    if (!FirstWin()) return;
    // Passes the same Aside value as StartBoard, so the characters set aside for the board are the
    // ones named here.
    EndBoard(*this, Aside::MCAndCat);
    FinishScript();
}

void Level11Controller::Celebrate(std::function<void()> finish) {
    // The chapter:: prefix is required: inside the class the plain name finds this method first.
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetCatSitState(true);
        },
        {{BubbleType::CatBubble, bubbleChat4}, bubbleChat5}, ItemType::CatSit, std::move(finish));
}

WH_REGISTER_COMPONENT(Level11Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level11Controller::mcPos);
    f.Field("mcEndPos", &Level11Controller::mcEndPos);
    f.Field("catStartPos", &Level11Controller::catStartPos);
    f.Field("catEndPos", &Level11Controller::catEndPos);
    f.Field("matchParent", &Level11Controller::matchParent);
}
