// One marshmallow: a skeleton whose skin is its kind, with a puff of dust when it lands.
#pragma once

#include <string>

#include "platform/game_object.h"
#include "platform/object.h"

namespace engine {
class SkeletonAnimation;
}

enum class MarshmallowAnimType : int { FX_Slam = 0, Fall = 1, Idle = 2, Jump = 3, Pickup = 4 };

class MarshmallowItem : public engine::Component {
public:
    static constexpr int BASE_SORT_ORDER = 110;
    static constexpr float FALL_EFFECT_SECONDS = 1;

    std::string itemID;  // its kind, the skin it wears
    engine::Ref<engine::SkeletonAnimation> skeletonAnim;
    // What draws it: the skeleton draws itself, so this is the same component.
    engine::Ref<engine::SkeletonAnimation> meshRenderer;
    engine::Ref<engine::GameObject> fallEff;  // the landing puff
    float bonusTime = 0.25f;                  // not read

    // Wears the skin of a kind (slots back to their set-up look) and takes it as its kind.
    void SetSkin(const std::string& skinName);
    // Drawing order `index` + 110: the place in its box, bottom first.
    void SortOrder(int index);
    void PlayAnimation(MarshmallowAnimType animType, bool loop);
    // Shows the landing puff for a second.
    void PlayFallEff();

    // The skeleton animation name of a type: "Pick up" for Pickup, the type's name otherwise.
    static const char* AnimationName(MarshmallowAnimType animType);

    void Awake() override;
};
