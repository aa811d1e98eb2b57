/*
 * Dresses one marshmallow's skeleton in a skin, plays its animations, sets its drawing order and
 * shows a short landing effect. Awake fills in whichever component references were left unset, and
 * the later calls work through them. A missing skeleton, renderer or effect turns the matching
 * call into a no-op, with a warning only from SetSkin.
 */
#include "minigames/marshmallow/marshmallow_item.h"

#include "core/extensions.h"
#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/skeleton_animation.h"

WH_REGISTER_COMPONENT(MarshmallowItem, f) {
    f.Field("itemID", &MarshmallowItem::itemID);
    f.Field("skeletonAnim", &MarshmallowItem::skeletonAnim);
    f.Field("meshRenderer", &MarshmallowItem::meshRenderer);
    f.Field("fallEff", &MarshmallowItem::fallEff);
    f.Field("bonusTime", &MarshmallowItem::bonusTime);
}

void MarshmallowItem::Awake() {
    if (!skeletonAnim) skeletonAnim = GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (!meshRenderer) meshRenderer = skeletonAnim;
}

void MarshmallowItem::SetSkin(const std::string& skinName) {
    // Recorded before the skeleton check, so the item has its kind even when there is nothing to
    // dress.
    itemID = skinName;
    engine::SkeletonAnimation* anim = skeletonAnim.Get();
    if (!anim) {
        engine::Debug::LogWarning("MarshmallowItem '" + gameObject()->name + "' has no skeleton");
        return;
    }
    anim->skeleton().SetSkin(skinName);
    // Switching the skin alone can leave attachments of the old skin in the slots; the reset has
    // to follow the skin change and precede the pose update.
    anim->skeleton().SetSlotsToSetupPose();
    anim->ApplyPose();
}

void MarshmallowItem::SortOrder(int index) {
    if (engine::SkeletonAnimation* r = meshRenderer.Get())
        r->sortingOrder = index + BASE_SORT_ORDER;
}

const char* MarshmallowItem::AnimationName(MarshmallowAnimType animType) {
    switch (animType) {
        case MarshmallowAnimType::FX_Slam:
            return "FX_Slam";
        case MarshmallowAnimType::Fall:
            return "Fall";
        case MarshmallowAnimType::Idle:
            return "Idle";
        case MarshmallowAnimType::Jump:
            return "Jump";
        case MarshmallowAnimType::Pickup:
            return "Pick up";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Idle";
}

void MarshmallowItem::PlayAnimation(MarshmallowAnimType animType, bool loop) {
    if (engine::SkeletonAnimation* anim = skeletonAnim.Get())
        anim->state().SetAnimation(0, AnimationName(animType), loop);
}

void MarshmallowItem::PlayFallEff() {
    engine::GameObject* eff = fallEff.Get();
    if (!eff) return;
    eff->SetActive(true);
    // The delayed call holds this reference instead of the raw pointer, so it can test the object
    // before hiding it.
    engine::Ref<engine::GameObject> target = eff;
    Extensions::StartDelayMethod(this, FALL_EFFECT_SECONDS, [target] {
        if (target) target->SetActive(false);
    });
}
