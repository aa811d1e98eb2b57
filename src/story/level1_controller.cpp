/*
 * Runs the opening chapter: intro pictures, the walk through the garden into the living room, a
 * talk, and the wiping away of a stain that ends in winning the sofa. The scenes move on through
 * timers, tweens and bubbles, while the player's part goes through HandleInput, which Update calls
 * only while isPlayable is set. stepIndex, advanced through OnStep, decides what a press means:
 * leaving the intro in step 1 or wiping in SCRUB_STEP. Step5 closes input and starts the ending.
 */
#include "story/level1_controller.h"

#include <string>

#include "core/extensions.h"
#include "core/game_manager.h"
#include "core/time_helper.h"
#include "core/utils.h"
#include "data/player_data_prefabs.h"
#include "house/bubble_controller.h"
#include "house/camera_move_controller.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/choose_item_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics2d.h"
#include "platform/prefab_fields.h"
#include "platform/sprite_fields.h"
#include "platform/tween.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;

namespace {}  // namespace

using namespace chapter;

void Level1Controller::StartLevel() {
    LevelBase::StartLevel();
    timeToHideBubble = 5;
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA(0);
    // No variant in use: a replayed chapter starts without a sofa.
    PlayerDataPrefabs::LIVINGROOM_SOFA_USED(0);
    if (MCController* mc = mcController.Get()) {
        mc->ResetDefault();
        mc->PlaceAt(At(mcStart), kFacingLeft);
        // Out of sight during the intro but already placed, since Step2 reads this position to aim
        // the camera before it switches him on.
        mc->gameObject()->SetActive(false);
    }
    if (LevelManager* lm = LevelManager::Existing())
        if (engine::Camera* cam = lm->camera.Get()) cam->transform()->SetPosition({0, 0, -10});
    camFollow = false;
    Step1();
}

void Level1Controller::Step1() {
    OnStep();
    RoomSoon(HousePosition::Garden);  // shown by the next step
    // The pictures start fully transparent so that IntroTick can fade them in one at a time; empty
    // slots are skipped.
    for (auto& img : introsImg)
        if (engine::SpriteRenderer* r = img.Get()) r->SetAlpha(0);
    introIndex_ = 0;
    introTimer_ = TimeHelper::SetRepeatTimer([this] { IntroTick(); }, 1.0f);
}

// One picture per tick, in list order, and an empty slot still uses up its tick. With three
// pictures, ticks 1 to 3 start the fades and tick 4 stops the timer and opens input, which leaves
// the last one-second fade time to finish.
void Level1Controller::IntroTick() {
    if (introIndex_ < int(introsImg.size())) {
        if (engine::SpriteRenderer* r = introsImg[size_t(introIndex_)].Get())
            engine::Tween::Fade(r, 1, 1).SetLink(this);
        ++introIndex_;
        return;
    }
    TimeHelper::KillTimer(introTimer_);
    // -1 means no timer is running; OnDestroy relies on it.
    introTimer_ = -1;
    isPlayable = true;
}

void Level1Controller::Step2() {
    OnStep();
    // Closes input for both walks and the talk; OnMCInLivingRoom opens it again.
    isPlayable = false;
    SetShown(stainObj.Get(), false);
    LevelManager* lm = LevelManager::Existing();
    if (lm) lm->ShowRoom(HousePosition::Garden);
    RoomSoon(HousePosition::LivingRoom);  // where the walk across the garden ends
    MCController* mc = mcController.Get();
    if (!mc) {
        engine::Debug::LogWarning("Level1Controller: no MC; the chapter cannot go on");
        return;
    }
    // Takes the height from the MC as well. Update later changes only the camera's x, so the
    // height set here holds for the walk.
    Vector3 mcAt = mc->transform()->position();
    if (lm)
        if (engine::Camera* cam = lm->camera.Get())
            cam->transform()->SetPosition({mcAt.x + 2, mcAt.y, -10});
    mc->gameObject()->SetActive(true);
    mc->PlayAnimation("Idle", true);
    if (MCCatController* cat = StoryCat()) {
        cat->gameObject()->SetActive(true);
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(mcCatStartPos), kFacingLeft);
    }
    Extensions::StartDelayMethod(this, 1, [this] {
        if (MCCatController* cat = StoryCat()) {
            cat->ChangeAnimation(MCCatAnimType::Walk, true, At(mcCatStartPos), kFacingLeft);
            float d = Vector3::Distance(At(mcCatStartPos), At(mcGardenEnd3));
            // The cat goes straight to mcGardenEnd3 while the MC takes the corners, and nothing
            // waits for its arrival.
            engine::Tween::Move(cat->transform(), At(mcGardenEnd3), d * MCController::catWalkSpeed)
                .SetLink(this);
        }
        // Step3 leaves this set, so the follow runs on into the living room.
        camFollow = true;
        MCController* mc = mcController.Get();
        if (!mc) return;
        mc->setShooesSkin(MCController::SHOES_WALK);
        mc->PlayAnimation("Walk", true);
        // The path begins at the MC's own position, so the sum below counts the first leg too.
        // Legs of 2, 5 and 3 give 10, and the walk takes 10 * walkSpeed.
        std::vector<Vector3> path{mc->transform()->position(), At(mcGardenEnd1), At(mcGardenEnd2),
                                  At(mcGardenEnd3)};
        float length = 0;
        for (size_t i = 1; i < path.size(); ++i) length += Vector3::Distance(path[i - 1], path[i]);
        // The linear ease keeps his pace even from end to end, in keeping with the looping walk.
        // Only the end of this path calls Step3.
        engine::Tween::Path(mc->transform(), path, length * MCController::walkSpeed,
                            engine::PathType::Linear, engine::PathMode::Full3D, 10)
            .SetEase(engine::Ease::Linear)
            .SetLink(this)
            .OnComplete([this] { Step3(); });
    });
}

void Level1Controller::Step3() {
    OnStep();
    MCCatController* cat = StoryCat();
    // Hidden over the room change; the delayed part below brings the cat in half a second behind
    // the MC.
    if (cat) cat->gameObject()->SetActive(false);
    MCController* mc = mcController.Get();
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::LivingRoom);
    SetShown(stainObj.Get(), true);
    if (mc) {
        mc->transform()->localEulerAngles = kFacingRight;
        // Both walks into the room start from mcGardenEnd3, the end of the garden path, so the MC
        // needs no new placing.
        float d = Vector3::Distance(At(mcGardenEnd3), At(mcLivingEndPos));
        engine::Tween::Move(mc->transform(), At(mcLivingEndPos), d * MCController::walkSpeed)
            .SetLink(this)
            .OnComplete([this] { OnMCInLivingRoom(); });
    }
    Extensions::StartDelayMethod(this, 0.5f, [this] {
        MCCatController* cat = StoryCat();
        if (!cat) return;
        cat->transform()->localEulerAngles = kFacingRight;
        // Placed before it is switched on, so it does not show up for a moment where it was
        // hidden.
        cat->PlaceAt(At(mcGardenEnd3));
        cat->gameObject()->SetActive(true);
        float d = Vector3::Distance(At(mcGardenEnd3), At(mcCatEndPos));
        engine::Tween::Move(cat->transform(), At(mcCatEndPos), d * MCController::catWalkSpeed)
            .SetLink(this)
            .OnComplete([this] {
                if (MCCatController* c = StoryCat())
                    c->ChangeAnimation(MCCatAnimType::Idle, true, At(mcCatEndPos), kFacingRight);
            });
    });
}

void Level1Controller::OnMCInLivingRoom() {
    if (MCController* mc = mcController.Get()) mc->PlayAnimation("Idle", true);
    Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
        if (MCController* mc = mcController.Get()) {
            mc->setShooesSkin(MCController::SHOES_WALK);
            mc->PlayAnimation("Thinking", true);
        }
        // The lines follow one another, and only after the last one is the sofa unlocked, the hand
        // shown and input opened.
        SayInTurn(*this, {{BubbleType::CatBubble, bubbleChat2}, bubbleChat3, bubbleChat4}, [this] {
            PlayerDataPrefabs::LIVINGROOM_UNLOCK_SOFA(1);
            SetShown(hand.Get(), true);
            isPlayable = true;
        });
    });
}

// Reached by tapping the hand. Input stays open because the wiping that follows is handled in
// HandleInput as well.
void Level1Controller::Step4() {
    SetShown(hand.Get(), false);
    SetShown(stainObj.Get(), false);
    OnStep();
    isPlayable = true;
}

void Level1Controller::Step5() {
    OnStep();
    // Closed before the ending, so the button the player may still be holding down does nothing
    // more.
    isPlayable = false;
    FinishScript();
}

void Level1Controller::Celebrate(std::function<void()> finish) {
    // The namespace keeps this from calling itself, as the member's name hides the helper's.
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetSofaState(true);
        },
        {bubbleChat5, bubbleChat6}, ItemType::Sofa, std::move(finish));
}

void Level1Controller::Update() {
    if (isPlayable) HandleInput();
    if (camFollow && mcController) {
        if (CameraMoveController* cam = CameraMoveController::Existing()) {
            // Height and depth are read back and passed on unchanged; only x follows, 2 units to
            // the right of the MC.
            Vector3 at = cam->transform()->position();
            cam->SetCameraPos(mcController->transform()->position().x + 2, at.y, at.z);
        }
    }
}

void Level1Controller::HandleInput() {
    engine::Vector2 screen = engine::Input::mousePosition();
    // Without a main camera the point is worked out by the static helper, so world is set either
    // way.
    engine::Camera* camera = engine::Camera::main();
    Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0})
                           : engine::Camera::ScreenToWorldOnPlane(screen);
    if (engine::Input::GetMouseButtonUp(0)) {
        // A ray of zero length tests just the point under the pointer, and taps count on release.
        engine::GameObject* hit =
            engine::Physics2D::Raycast({world.x, world.y}, {0, 0}, 0).gameObject();
        // Input opens only after the last intro tick, so the button cannot cut the pictures short.
        // Once step 1 is over it has no effect.
        if (hit && hit == continueButton.Get() && stepIndex == 1) {
            Step2();
            return;
        }
        // The hand must be visible to count. The return keeps the same frame from going on to the
        // wiping check after the step has changed.
        if (hit && hit == hand.Get() && hand->activeInHierarchy()) {
            Step4();
            return;
        }
    }
    // Runs in each frame while the button is held, so a drag wipes along its way. The mop is drawn
    // MOP_OFFSET_Y away from the pointer, but the stamp lands at the pointer itself.
    if (stepIndex == SCRUB_STEP && !cleaned_ && engine::Input::GetMouseButton(0)) {
        if (stampMop) stampMop->transform()->SetPosition({world.x, world.y + MOP_OFFSET_Y, 0});
        Stamp(screen, screen);
        // A tiny remainder counts as done: 0.00005 ends the wiping, 0.0002 does not. cleaned_ is
        // set before Step5, so holding the button on cannot start the ending twice.
        if (destructible && destructible->RemainingAlpha() < 0.0001f) {
            cleaned_ = true;
            Step5();
        }
    }
}

// The timer's callback holds a plain this, so a tick after destruction would reach a dead object.
// If the intro has already ended, introTimer_ is -1 and there is nothing to stop.
void Level1Controller::OnDestroy() {
    // The intro timer outlives nothing it points at.
    if (introTimer_ != -1) TimeHelper::KillTimer(introTimer_);
    introTimer_ = -1;
}

// The order of the pictures in the prefab's introsImg list is the order in which they fade in.
WH_REGISTER_COMPONENT(Level1Controller, f) {
    LevelBase::BindFrameFields(f);
    f.Field("introsImg", &Level1Controller::introsImg);
    f.Field("continueButton", &Level1Controller::continueButton);
    f.Field("mcStart", &Level1Controller::mcStart);
    f.Field("mcCatStartPos", &Level1Controller::mcCatStartPos);
    f.Field("mcGardenEnd1", &Level1Controller::mcGardenEnd1);
    f.Field("mcGardenEnd2", &Level1Controller::mcGardenEnd2);
    f.Field("mcGardenEnd3", &Level1Controller::mcGardenEnd3);
    f.Field("mcLivingEndPos", &Level1Controller::mcLivingEndPos);
    f.Field("mcCatEndPos", &Level1Controller::mcCatEndPos);
    f.Field("stainObj", &Level1Controller::stainObj);
    f.Field("hand", &Level1Controller::hand);
    f.Field("stampMop", &Level1Controller::stampMop);
}
