/*
 * Brings the MC and the cat in from the garden and offers a plant in the living room. Step1 plays
 * the garden scene and its walk ends in Step2, which changes rooms, walks the MC in and pans to
 * the plant's place. Update waits for the add button there, then Step3 starts the board and its
 * win calls Step4. LateUpdate picks the camera's lead from stepIndex, so the OnStep calls steer
 * the camera too.
 */
#include "story/level18_swap_controller.h"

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

namespace {
constexpr float kCameraLeadOut = 4;  // the pan after the cat in the garden
constexpr float kCameraToPlant = 5;  // the pan to the plant's place in the living room
}  // namespace

void Level18SwapController::StartLevel() {
    LevelBase::StartLevel();
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_POT(0);
    // No variant in use: a replayed chapter starts without the plant.
    PlayerDataPrefabs::LIVINGROOM_POT_USED(0);
    // The scene is set by hand here: the garden is shown first, then both characters are switched
    // on and placed, and the camera comes last.
    LevelManager* lm = LevelManager::Existing();
    if (lm) lm->ShowRoom(HousePosition::Garden);
    if (MCController* mc = mcController.Get()) {
        mc->gameObject()->SetActive(true);
        mc->ResetDefault();
        // Placed after ResetDefault, so the start position and facing are what remain, whatever
        // the reset changes.
        mc->PlaceAt(At(mcGardenStartPos), kFacingRight);
    }
    if (MCCatController* cat = StoryCat()) {
        cat->gameObject()->SetActive(true);
        cat->ChangeAnimation(MCCatAnimType::Idle, true, At(catGardenStartPos), kFacingLeft);
    }
    if (lm)
        if (engine::Camera* cam = lm->camera.Get()) {
            // Only x is replaced; height and depth stay as they are. An MC starting at x = 10 puts
            // the camera at 12.
            Vector3 at = cam->transform()->position();
            cam->transform()->SetPosition({At(mcGardenStartPos).x + 2, at.y, at.z});
        }
    camFollow = false;
    Step1();
}

void Level18SwapController::Step1() {
    OnStep();
    RoomSoon(HousePosition::LivingRoom);  // shown by the next step
    Idle(*this, true);
    Extensions::StartDelayMethod(this, 1, [this] {
        if (MCController* mc = mcController.Get()) mc->transform()->localEulerAngles = kFacingLeft;
        if (MCCatController* cat = StoryCat()) {
            cat->ChangeAnimation(MCCatAnimType::Run, true, At(catGardenStartPos), kFacingLeft);
            // The cat runs on its own clock while the camera pans. Its arrival just turns it back
            // toward the MC and starts nothing.
            MoveAt(this, cat->transform(), At(catGardenEndPos), MCController::runSpeed, [] {
                if (MCCatController* c = StoryCat())
                    c->transform()->localEulerAngles = kFacingRight;
            });
        }
        // The pan ends exactly at the follow distance of step 1. With the MC at x = 10 the camera
        // goes from 12 to 12 - 4 = 8, which is his x plus the lead of -2, so the view does not
        // jump when camFollow is set.
        PanCameraX(this, CameraAt().x - kCameraLeadOut, kCameraLeadOut * MCController::walkSpeed,
                   [this] {
                       Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
                           MCController* mc = mcController.Get();
                           if (!mc) return;
                           camFollow = true;
                           // The path starts with the MC's present position, and its end is where
                           // Step2 takes over in the living room.
                           WalkPath(this, mc,
                                    {mc->transform()->position(), At(mcGardenEnd0),
                                     At(mcGardenEnd1), At(mcGardenEnd2), At(mcGardenEnd3)},
                                    [this] { Step2(); });
                       });
                   });
    });
}

void Level18SwapController::Step2() {
    // Guards the room change against a second call, which would send the cat back to mcGardenEnd3
    // and start the walk again.
    if (indoors_) return;
    indoors_ = true;
    // The follow is not stopped between the rooms. Moving on from step 1 to step 2 changes the
    // lead from -2 to 2, which suits the walk to the right that comes next.
    OnStep();
    if (MCCatController* cat = StoryCat()) {
        cat->gameObject()->SetActive(true);
        cat->ChangeAnimation(MCCatAnimType::Run, true, At(mcGardenEnd3), kFacingRight);
        MoveAt(this, cat->transform(), At(catLivingEndPos), MCController::runSpeed, [this] {
            if (MCCatController* c = StoryCat())
                c->ChangeAnimation(MCCatAnimType::Idle, true, At(catLivingEndPos), kFacingRight);
        });
    }
    if (MCController* mc = mcController.Get()) mc->transform()->localEulerAngles = kFacingRight;
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::LivingRoom);
    // Switched on again after ShowRoom, because the living room's start-up hides the story cat.
    if (MCCatController* cat = StoryCat()) cat->gameObject()->SetActive(true);
    Extensions::StartDelayMethod(this, 0.5f, [this] {
        if (LivingRoomController* room = LivingRoom()) room->SetTVState(false, true);
        camFollow = true;
        MCController* mc = mcController.Get();
        if (!mc) return;
        // Measured from mcGardenEnd3, where the garden walk left him. He is not placed anew, so
        // both rooms share one set of coordinates.
        float d = Vector3::Distance(At(mcGardenEnd3), At(mcLivingEndPos));
        MoveFor(this, mc->transform(), At(mcLivingEndPos), d * MCController::walkSpeed, [this] {
            if (MCController* mc = mcController.Get()) {
                mc->PlayAnimation("Idle", true);
                mc->transform()->localEulerAngles = kFacingLeft;
            }
            if (MCCatController* cat = StoryCat()) cat->transform()->localEulerAngles = kFacingLeft;
            // Ends the follow before the camera's x is read, so the pan starts from the final view
            // and LateUpdate does not pull against it.
            StopFollowing();
            // The pan turns toward the plant's place, wherever the room has it.
            float x = CameraAt().x;
            // Left is the default, used when the room or its button is missing.
            float direction = -1;
            if (LivingRoomController* room = LivingRoom())
                if (engine::GameObject* add = room->addPotButton.Get())
                    direction = add->transform()->position().x > x ? 1.0f : -1.0f;
            // The pan is always 5 units long; the button decides only the side. From x = 10, a
            // button at 14 gives 15 and one at 6 gives 5.
            PanCameraX(this, x + direction * kCameraToPlant,
                       kCameraToPlant * MCController::walkSpeed, [this] {
                           Bubble(BubbleType::MCBubble, bubbleChat2, [this] {
                               PlayerDataPrefabs::LIVINGROOM_UNLOCK_POT(1);
                               if (LivingRoomController* room = LivingRoom()) {
                                   room->SetPotState(false);
                                   SetShown(room->addPotButton.Get(), true);
                               }
                               // Set last, so that a tap counts only when the button is already
                               // shown.
                               isPlayable = true;
                           });
                       });
        });
    });
}

// Steps other than 1 and 2 leave the camera alone even if camFollow is still set.
void Level18SwapController::LateUpdate() {
    // After the frame's tweens, so the camera keeps pace with the walk.
    if (camFollow && (stepIndex == 1 || stepIndex == 2)) FollowMC(*this, stepIndex == 1 ? -2 : 2);
}

// The extra call needs camFollow still set and stepIndex still at 2, so the flag is cleared after
// it.
void Level18SwapController::StopFollowing() {
    LateUpdate();
    camFollow = false;
}

void Level18SwapController::Update() {
    LivingRoomController* room = LivingRoom();
    if (!TakeTap(*this, room ? room->addPotButton.Get() : nullptr)) return;
    isPlayable = false;
    Step3();
}

void Level18SwapController::Step3() {
    StartBoard(
        *this, stepIndex, Aside::Room, [this] { Step4(); }, nullptr);
    OnStep();
}

void Level18SwapController::Step4() {
    if (!FirstWin()) return;
    EndBoard(*this, Aside::Room);
    // The choice has to come before the result window here, because ShowChooseItem goes straight
    // to NextLevel and offers none.
    FinishChoiceFirst();
}

void Level18SwapController::Celebrate(std::function<void()> finish) {
    // Qualified so that the helper is called and not this method itself. finish is moved along, so
    // it must not be used here afterwards.
    chapter::Celebrate(
        *this,
        [] {
            if (LivingRoomController* room = LivingRoom()) room->SetPotState(true);
        },
        {bubbleChat3}, ItemType::LivingRoomPot, std::move(finish));
}

// The strings must match the prefab's field names, or the positions the steps read are not filled
// in.
WH_REGISTER_COMPONENT(Level18SwapController, f) {
    using C = Level18SwapController;
    LevelBase::BindFrameFields(f);
    f.Field("mcGardenStartPos", &C::mcGardenStartPos);
    f.Field("mcGardenEnd0", &C::mcGardenEnd0).Field("mcGardenEnd1", &C::mcGardenEnd1);
    f.Field("mcGardenEnd2", &C::mcGardenEnd2).Field("mcGardenEnd3", &C::mcGardenEnd3);
    f.Field("catGardenStartPos", &C::catGardenStartPos);
    f.Field("catGardenEndPos", &C::catGardenEndPos);
    f.Field("camGardenEndPos", &C::camGardenEndPos);
    f.Field("catLivingEndPos", &C::catLivingEndPos);
    f.Field("mcLivingEndPos", &C::mcLivingEndPos);
}
