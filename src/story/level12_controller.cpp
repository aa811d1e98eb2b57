/*
 * Shows the cat leaping up the living-room wall and then offers new wallpaper through a board
 * game. StartLevel resets the saved wallpaper state and places the cast, and Step1 runs the leaps
 * as nested callbacks, each starting when the one before ends. The last one speaks a line, shows
 * the hand and sets isPlayable. Update turns a tap on the hand into Step2, and the board's win
 * callback is Step3.
 */
#include "story/level12_controller.h"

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

void Level12Controller::StartLevel() {
    LevelBase::StartLevel();
    // Clears both saved flags so that a replay begins with the old wallpaper; the unlock flag
    // returns to 1 when the hand appears.
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_WALL(0);
    PlayerDataPrefabs::BUY_LIVINGROOM_WALL(0);
    Stage(*this, HousePosition::LivingRoom, At(mcPos), kFacingRight);
    StageCat(At(mcCatStartPos));
    PutCameraX(At(mcPos).x + 2);
    Step1();
}

void Level12Controller::Step1() {
    OnStep();
    MCCatController* cat = StoryCat();
    if (!cat) return;
    cat->ChangeAnimation(MCCatAnimType::Run, true, At(mcCatStartPos), kFacingRight);
    // Run to the wall, leap to the first perch, turn, leap to the second and stay there.
    MoveAt(this, cat->transform(), At(mcCatEndPos), MCController::runSpeed, [this] {
        // Each stage fetches the cat afresh, since it may have gone while the delay or move was
        // running. A missing cat ends the chain at that stage.
        MCCatController* c = StoryCat();
        if (!c) return;
        c->ChangeAnimation(MCCatAnimType::JumpOnePlace, false, c->transform()->position(),
                           kFacingRight);
        // The jump animation gets a 0.1 second head start on the movement. With a 1 second flight
        // each leap takes 1.1 seconds, so the second landing comes about 2.2 seconds after the run
        // ends.
        Extensions::StartDelayMethod(this, JUMP_DELAY, [this] {
            MCCatController* c = StoryCat();
            if (!c) return;
            MoveFor(this, c->transform(), At(catJumpPos1), JUMP_SECONDS, [this] {
                MCCatController* c = StoryCat();
                if (!c) return;
                c->ChangeAnimation(MCCatAnimType::JumpOnePlace, false, c->transform()->position(),
                                   kFacingLeft);
                Extensions::StartDelayMethod(this, JUMP_DELAY, [this] {
                    MCCatController* c = StoryCat();
                    if (!c) return;
                    MoveFor(this, c->transform(), At(catJumpPos2), JUMP_SECONDS, [this] {
                        if (MCCatController* c = StoryCat())
                            c->ChangeAnimation(MCCatAnimType::Finish, true,
                                               c->transform()->position(), kFacingLeft);
                        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
                            SetShown(hand.Get(), true);
                            PlayerDataPrefabs::LIVINGROOM_UNLOCK_WALL(1);
                            // The tap is accepted only now, after the line is spoken, the hand
                            // shown and the unlock stored.
                            isPlayable = true;
                        });
                    });
                });
            });
        });
    });
}

void Level12Controller::Update() {
    if (!TakeTap(*this, hand.Get())) return;
    Step2();
}

void Level12Controller::Step2() {
    isPlayable = false;
    OnStep();
    // OnStep has already run here, hence stepIndex - 1. The index and the order of the two calls
    // must change together.
    StartBoard(
        *this, stepIndex - 1, Aside::MCAndCat, [this] { Step3(); }, nullptr, BoardAt::View);
}

void Level12Controller::Step3() {
    // The ending must run once, so a win that is not the first stops here.
    if (!FirstWin()) return;
    EndBoard(*this, Aside::MCAndCat);
    FinishScript();
}

void Level12Controller::Celebrate(std::function<void()> finish) {
    // The lambda captures nothing and looks the room up when it is called, so it holds no pointer
    // to a room while the celebration waits.
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetWallState(true);
        },
        {bubbleChat2}, ItemType::Wall, std::move(finish), Choice::BeforeLines);
}

WH_REGISTER_COMPONENT(Level12Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &Level12Controller::mcPos);
    f.Field("mcCatStartPos", &Level12Controller::mcCatStartPos);
    f.Field("mcCatEndPos", &Level12Controller::mcCatEndPos);
    f.Field("catJumpPos1", &Level12Controller::catJumpPos1);
    f.Field("catJumpPos2", &Level12Controller::catJumpPos2);
    f.Field("hand", &Level12Controller::hand);
}
