/*
 * Places, walks and animates one cat. A walk starts in SetTargetPos, which gives the walker its
 * target and stores the callback; Update polls the walker and turns its lasting "reached" state
 * into a single OnTargetReached, which idles the cat and runs the callback. PlaceAt cuts that path
 * short. The moving flag and standingSince, kept by these methods, are what the level manager
 * reads to choose which cat gets up next.
 */
#include "house/cat_controller.h"

#include "house/level_manager.h"
#include "house/mc_controller.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/world.h"

#include <algorithm>
#include <limits>

WH_REGISTER_COMPONENT(MCCatController, f) {
    f.Field("catID", &MCCatController::catID);
    f.Field("catPosition", &MCCatController::catPosition);
    f.Field("catData", &MCCatController::catData);
    f.Field("skeAnimation", &MCCatController::skeAnimation);
    f.Field("setter", &MCCatController::setter);
    f.Field("ai", &MCCatController::ai);
}

std::string MCCatController::SkinNameOf(int id) {
    return id == 0 ? std::string("Cat") : "Cat_" + std::to_string(id);
}

// Fills only the empty references, so parts already assigned stay. The methods that use the parts
// call it themselves and therefore don't depend on Awake having run.
void MCCatController::FetchParts() {
    if (!skeAnimation) skeAnimation = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (!ai) ai = GetComponent<engine::AIPath>();
    if (!setter) setter = GetComponent<engine::AIDestinationSetter>();
}

void MCCatController::Awake() {
    FetchParts();
}

void MCCatController::InitCat(int id) {
    catID = id;
    ai = GetComponent<engine::AIPath>();
    FetchParts();
}

void MCCatController::ActiveAI(bool active) {
    FetchParts();
    if (!ai) return;
    ai->canSearch = active;
    ai->canMove = active;
}

// `finish` is dropped for a looping animation, and also when the cat has no skeleton, so nothing
// essential should hang on it in those cases. The position and rotation are applied either way.
void MCCatController::ChangeAnimation(MCCatAnimType type, bool loop, engine::Vector3 position,
                                      engine::Vector3 rotation, std::function<void()> finish) {
    FetchParts();
    transform()->SetPosition(position);
    transform()->localEulerAngles = rotation;
    transform()->localScale = {2, 2, 2};
    engine::SkeletonAnimation* anim = skeAnimation.Get();
    if (!anim) {
        engine::Debug::LogWarning("MCCatController: cat " + std::to_string(catID) +
                                  " has no skeleton animation");
        return;
    }
    anim->timeScale = type == MCCatAnimType::Run ? RUN_SPEED_SCALE : 1.0f;
    anim->skeleton().SetSkin(SkinNameOf(catID));
    // Changing the skin alone would leave slots showing attachments set earlier; the reset makes
    // them take those of the new skin.
    anim->skeleton().SetSlotsToSetupPose();
    auto entry = anim->state().SetAnimation(0, AnimationNameOf(type), loop);
    if (entry && !loop && finish) {
        entry->onComplete = [finish = std::move(finish)](engine::TrackEntry&) { finish(); };
    }
}

void MCCatController::SetTargetPos(engine::Transform* targetNode, std::function<void()> callback) {
    FetchParts();
    if (!targetNode) {
        engine::Debug::LogWarning("MCCatController: walk to a missing node");
        return;
    }
    engine::Vector3 at = transform()->position();
    // A half turn about y mirrors the cat. A target straight above or below, at the same x, counts
    // as being on the left.
    engine::Vector3 facing =
        targetNode->position().x > at.x ? engine::Vector3{0, 0, 0} : engine::Vector3{0, 180, 0};
    ChangeAnimation(MCCatAnimType::Run, true, at, facing);
    if (setter) setter->target = targetNode;
    reachedTarget = std::move(callback);
    moving = true;
    // A new walk is a new arrival to notice, even to a node the walker already reports reached.
    isAtDestination = false;
}

void MCCatController::OnTargetReached() {
    ChangeAnimation(MCCatAnimType::Idle, true, transform()->position(),
                    transform()->localEulerAngles);
    moving = false;
    standingSince = engine::Time::time();
    // Taken out before it runs, because the callback may start another walk and store its own;
    // clearing the field afterwards would wipe that one.
    auto callback = std::move(reachedTarget);
    reachedTarget = nullptr;
    if (callback) callback();
}

void MCCatController::PlaceAt(engine::Vector3 position) {
    FetchParts();
    // The target and destination are cleared before the teleport, so the walker has no old goal to
    // head back to.
    if (setter) setter->target.Reset();
    if (ai) {
        ai->destination = {engine::AIPath::kNone, engine::AIPath::kNone, engine::AIPath::kNone};
        ai->Teleport(position);
    } else {
        transform()->SetPosition(position);
    }
    moving = false;
    reachedTarget = nullptr;
    standingSince = engine::Time::time();
}

engine::Vector2 MCCatController::StandingSpot() const {
    if (moving && setter && setter->target) return engine::Vector2(setter->target->position());
    return engine::Vector2(transform()->position());
}

float MCCatController::DrawnWidth() {
    FetchParts();
    engine::SkeletonAnimation* anim = skeAnimation.Get();
    if (!anim) return 0;
    // A copy in its resting pose, so the width does not breathe with the running animation.
    engine::Skeleton pose(anim->skeleton().sharedData());
    pose.SetSkin(SkinNameOf(catID));
    pose.SetToSetupPose();
    pose.UpdateWorldTransform();
    // Starting from inverted extremes means a pose with nothing drawn ends with right below left,
    // which gives a width of 0.
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (const engine::Slot& slot : pose.slots()) {
        const engine::AttachmentData* a = pose.ShownAttachment(slot);
        if (!a) continue;
        engine::Vector2 size = a->DrawSize();
        // The pivot is a share of the size: an offset x of 1, a width of 4 and a pivot of 0.5 put
        // the corners at x -1 and 3. All four corners go through the bone, since a rotated one can
        // make any of them the outermost.
        engine::Vector2 lo = a->offset - engine::Vector2(size.x * a->pivot.x, size.y * a->pivot.y);
        for (engine::Vector2 corner : {lo, lo + engine::Vector2(size.x, 0), lo + size,
                                       lo + engine::Vector2(0, size.y)}) {
            float x = slot.bone().world.Apply(corner).x;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (right < left) return 0;
    return (right - left) * std::fabs(transform()->lossyScale().x);
}

void MCCatController::Update() {
    if (skeAnimation) {
        const MCController* mc = nullptr;
        if (LevelManager* lm = LevelManager::Existing()) mc = lm->mcController.Get();
        if (mc) {
            bool above = transform()->position().y > mc->transform()->position().y;
            skeAnimation->sortingOrder = above ? SORTING_BEHIND_MC : SORTING_BEFORE_MC;
        }
    }
    bool reached = ai && ai->reachedEndOfPath();
    if (!reached) {
        isAtDestination = false;
        return;
    }
    // Only the change from walking to arrived counts; without this the arrival would repeat on
    // each frame the cat stands at its goal.
    if (isAtDestination) return;
    isAtDestination = true;
    OnTargetReached();
}
