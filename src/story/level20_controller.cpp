/*
 * Plays the closing scene as a chain of callbacks from walks, bubbles and delays. StartLevel
 * resets the stored bowl state and stages the characters, then Step1 plays through to the hand
 * prompt. Update waits there for a tap, Step2 opens the board and Step3 takes its win. Step3 and
 * ShowChooseItem both lead into Ending, which hands one finish callback down through the dance,
 * the bowl choice and the cat's meal. The MC and the cat are looked up afresh in the callbacks,
 * because time passes between them.
 */
#include "story/level20_controller.h"

#include "core/extensions.h"
#include "data/player_data_prefabs.h"
#include "house/cat_controller.h"
#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "house/rooms/living_room_controller.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "story/chapter_ending.h"
#include "story/chapter_steps.h"

using engine::Vector3;
using namespace chapter;

void Level20Controller::StartLevel() {
    LevelBase::StartLevel();
    // Clears the unlock that Step1's chain sets at the hand prompt, so a replay does not begin
    // with the bowl already unlocked.
    PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATFOOD(0);
    // No variant in use: a replayed chapter starts without a bowl.
    PlayerDataPrefabs::LIVINGROOM_CATFOOD_USED(0);
    if (LevelManager* lm = LevelManager::Existing()) lm->ShowRoom(HousePosition::LivingRoom);
    SetShown(hand.Get(), false);
    if (MCController* mc = mcController.Get()) {
        mc->gameObject()->SetActive(true);
        mc->ResetDefault();
        mc->PlaceAt(At(mcPos), kFacingRight);
    }
    StageCat(At(catPos));
    // The same lead of 3 that LateUpdate keeps, so away from the room's edges the first follow
    // does not jerk the view: with the MC at x = 2 the camera goes to 5.
    SetCameraX(At(mcPos).x + 3);
    Step1();
}

void Level20Controller::Step1() {
    OnStep();
    if (MCController* mc = mcController.Get()) {
        mc->PlayAnimation("Idle", true);
        mc->setShooesSkin(MCController::SHOES_WALK);
    }
    if (MCCatController* cat = StoryCat())
        cat->ChangeAnimation(MCCatAnimType::Finish, true, At(catPos), kFacingRight);
    Extensions::StartDelayMethod(this, 0.5f, [this] {
        MCCatController* cat = StoryCat();
        if (!cat) return;
        cat->ChangeAnimation(MCCatAnimType::Run, true, At(catPos), kFacingRight);
        MoveAt(this, cat->transform(), At(catEndPos1), MCController::runSpeed,
               [this] { OnCatScratching(); });
    });
}

void Level20Controller::OnCatScratching() {
    if (MCCatController* cat = StoryCat())
        cat->ChangeAnimation(MCCatAnimType::Scratch, true, At(catEndPos1), kFacingLeft);
    Extensions::StartDelayMethod(this, 1, [this] {
        // The MC stays cross until the ending's smile.
        if (MCController* mc = mcController.Get()) mc->setEmotionSkin("Emotions/Angry");
        Bubble(BubbleType::MCBubble, bubbleChat1, [this] {
            MCController* mc = mcController.Get();
            if (!mc) return;
            WalkStraightFrom(this, mc, mc->transform()->position(), At(mcMovePos), [this] {
                if (MCController* mc = mcController.Get()) mc->PlayAnimation("Idle", true);
                Bubble(BubbleType::MCBubble, bubbleChat2, [this] {
                    if (MCCatController* cat = StoryCat()) {
                        cat->ChangeAnimation(MCCatAnimType::Run, true, At(catEndPos1),
                                             kFacingRight);
                        std::vector<Vector3> path{At(catMovePos), At(catEndPos2)};
                        // The run starts at catEndPos1, so the path is measured from there.
                        // MovePath gets the length times runSpeed, which keeps the pace even: 6
                        // units give 6 * runSpeed, 12 units twice that.
                        float length = PathLength(At(catEndPos1), path);
                        MovePath(this, cat->transform(), path, length * MCController::runSpeed);
                    }
                    // A fixed wait, not tied to the cat's arrival: the MC sets off after it even
                    // if the cat is still running or absent.
                    Extensions::StartDelayMethod(this, 3, [this] {
                        MCController* mc = mcController.Get();
                        if (!mc) return;
                        WalkStraightFrom(this, mc, At(mcMovePos), At(mcEndPos), [this] {
                            if (MCController* mc = mcController.Get())
                                mc->PlayAnimation("Idle", true);
                            PlayerDataPrefabs::LIVINGROOM_UNLOCK_CATFOOD(1);
                            SetShown(hand.Get(), true);
                            // Set last, once the unlock is stored and the hand is shown; Update
                            // clears it again when the tap is taken.
                            isPlayable = true;
                        });
                    });
                });
            });
        });
    });
}

void Level20Controller::LateUpdate() {
    // The camera keeps to the MC for the whole chapter, inside the room's edges; after the
    // frame's tweens, so it keeps pace with the walks.
    FollowMC(*this, 3);
}

void Level20Controller::Update() {
    if (!TakeTap(*this, hand.Get())) return;
    isPlayable = false;
    Step2();
}

void Level20Controller::Step2() {
    OnStep();
    // stepIndex is 2 by now, so 1 is passed. The null last argument leaves this board without a
    // handler for a loss.
    StartBoard(
        *this, stepIndex - 1, Aside::Room, [this] { Step3(); }, nullptr);
}

void Level20Controller::Step3() {
    // Lets the first win through and drops repeats, which would otherwise start the ending twice.
    if (!FirstWin()) return;
    // Takes the same Aside value as StartBoard in Step2; change the two together.
    EndBoard(*this, Aside::Room);
    FinishScript([this](std::function<void()> then) { Ending(std::move(then)); });
}

// The other way into Ending, through FinishDeferred instead of FinishScript. The scene itself is
// shared, so a change there affects both routes.
void Level20Controller::ShowChooseItem() {
    FinishDeferred([this](std::function<void()> then) { Ending(std::move(then)); });
}

// Each lambda holds its own copy of finish, so nothing refers to this method's parameter after it
// has returned. FeedTheCat is what finally calls it.
void Level20Controller::Ending(std::function<void()> finish) {
    PrepareDecorChoice(ItemType::CatFood);
    Dance(
        *this,
        [] {
            // FeedTheCat sets this state back to false when the MC puts the bowl down.
            if (LivingRoomController* room = LivingRoom()) room->SetCatFoodState(true);
        },
        [this, finish = std::move(finish)] {
            Extensions::StartDelayMethod(this, 0.5f, [this, finish] {
                // The bowl is chosen first; the closing lines come after it.
                OfferDecorChoice(ItemType::CatFood, [this, finish] { FeedTheCat(finish); });
            });
        });
}

void Level20Controller::FeedTheCat(std::function<void()> finish) {
    Bubble(BubbleType::MCBubble, bubbleChat3, [this, finish] {
        if (MCController* mc = mcController.Get())
            mc->PlayAnimation("Bend_Down", [this] {
                // The chosen bowl appears as the MC puts it down.
                if (LivingRoomController* room = LivingRoom()) room->SetCatFoodState(false);
                if (MCController* mc = mcController.Get()) mc->PlayAnimation("Idle", true);
            });
        // Started alongside Bend_Down, not after it, so the cat's part goes ahead even when there
        // is no MC to play the animation.
        Extensions::StartDelayMethod(this, 1.5f, [this, finish] {
            MCCatController* cat = StoryCat();
            // Without a cat the meal and the last bubble are skipped, but the place is still
            // stored and finish still runs, so the chapter can end.
            if (!cat) {
                StoreWhereTheMCStands();
                if (finish) finish();
                return;
            }
            cat->transform()->localEulerAngles = kFacingLeft;
            std::vector<Vector3> path{At(catEatPosMove), At(catEatPos)};
            // Measured from the cat's current position rather than a marker, so the pace holds
            // wherever the earlier run left it.
            float length = PathLength(cat->transform()->position(), path);
            MovePath(this, cat->transform(), path, length * MCController::runSpeed, [this, finish] {
                // The cat eats with its head over the bowl, which lies to its left.
                if (MCCatController* c = StoryCat())
                    c->ChangeAnimation(MCCatAnimType::Eat, true, At(catEatPos), kFacingLeft);
                Extensions::StartDelayMethod(this, 1, [this, finish] {
                    Bubble(BubbleType::MCBubble, bubbleChat4, [this, finish] {
                        // Stored before finish is called, so whatever finish starts finds the new
                        // place already kept.
                        StoreWhereTheMCStands();
                        if (finish) finish();
                    });
                });
            });
        });
    });
}

void Level20Controller::StoreWhereTheMCStands() {
    MCController* mc = mcController.Get();
    // Leaves before the first write, so position, rotation and room stay a matching set: either
    // the three are replaced together or the old three remain.
    if (!mc) {
        engine::Debug::LogWarning("Level20Controller: no MC; the free house keeps its old place");
        return;
    }
    PlayerDataPrefabs::LAST_PLAYER_POS(mc->transform()->position());
    PlayerDataPrefabs::LAST_PLAYER_ROTATE(mc->transform()->localEulerAngles);
    // The free house opens in the room the story ends in.
    PlayerDataPrefabs::LAST_HOUSE_POSITION(LevelManager::currentHousePosition);
}

WH_REGISTER_COMPONENT(Level20Controller, f) {
    using C = Level20Controller;
    // The strings below are the keys that tie members to the prefab content. A member can be
    // renamed freely, but a changed string no longer matches the content.
    LevelBase::BindFrameFields(f);
    f.Field("mcPos", &C::mcPos).Field("mcMovePos", &C::mcMovePos).Field("mcEndPos", &C::mcEndPos);
    f.Field("catPos", &C::catPos).Field("catEndPos1", &C::catEndPos1);
    f.Field("catMovePos", &C::catMovePos).Field("catEndPos2", &C::catEndPos2);
    f.Field("hand", &C::hand);
    f.Field("catEatPosMove", &C::catEatPosMove).Field("catEatPos", &C::catEatPos);
}
