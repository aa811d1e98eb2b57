// The main character: a skeleton wearing four combined skin parts (clothes, face, shoes,
// glasses), moved by story scripts through its transform or, in the free house, by its path
// walker following `mcTarget`. Arrival of a walk idles the MC, may save where it stands and
// calls the walk's callback once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/singleton.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/pathfinding_ai.h"
#include "platform/skeleton_animation.h"

class MCController : public engine::Component {
public:
    // Seconds per world unit of scripted moves.
    static constexpr float walkSpeed = 0.2f;
    static constexpr float runSpeed = 0.2f;
    static constexpr float catWalkSpeed = 0.3f;

    static constexpr std::string_view DEFAULT_CLOTHES = "Clothes/Skin _Default";
    static constexpr std::string_view DEFAULT_EMOTION = "Emotions/Default_Emotion";
    static constexpr std::string_view SHOES_IDLE = "Shoes/Shoes_Default_Idle";
    static constexpr std::string_view SHOES_WALK = "Shoes/Shoes_Default_Walk";

    engine::Ref<engine::GameObject> mcTarget;
    engine::Ref<engine::AIDestinationSetter> setter;
    bool isAtDestination = true;
    engine::Ref<engine::AIPath> ai;
    bool aiActive = false;
    engine::Ref<engine::SkeletonAnimation> mcAnimation;
    std::shared_ptr<engine::Skin> mcSkin;
    std::string clothesSkin{DEFAULT_CLOTHES};
    std::string emotionSkin{DEFAULT_EMOTION};
    std::string shoesSkin{SHOES_IDLE};
    std::string glassSkin;
    float lastPosX = 0;
    std::function<void()> reachedTarget;
    bool walking = false;
    bool save = true;

    // The animation state (track 0 is used) and the skeleton; nullptr without an animation.
    engine::AnimationState* mcAnimState() const;
    engine::Skeleton* mcSkeleton() const;

    void Start() override;
    void Update() override;

    // A skin named "default" made of the four parts (glasses only when set), worn from the
    // setup pose of its slots.
    void UpdateCharacterSkin();
    void setClothesSkin(std::string_view name);
    void setEmotionSkin(std::string_view name);
    void setShooesSkin(std::string_view name);
    void setGlassSkin(std::string_view name);
    // The rebuilt skin with `name` on top, not kept: the next rebuild drops it.
    void addEmotionSkin(std::string_view name);
    void ResetDefault();

    void PlayAnimation(std::string_view name, bool loop);
    // Not looped; `finish` runs when it completes.
    void PlayAnimation(std::string_view name, std::function<void()> finish);

    // Free walking on or off: the walker's search and move switches and the rooms' floors.
    void ActiveAI(bool active);
    void ActiveDestination(bool active);
    // Walks to (x, y, z) through the path walker; on arrival saves when `save` and calls
    // `reachedTarget`. A second call before arriving redirects the walk and replaces both.
    void SetTargetPos(float x, float y, float z, bool save, std::function<void()> reachedTarget);
    void OnTargetReached();

    // Puts the MC at a world position and rotation at once, with the walk target under it, so
    // the walker neither walks it back nor reports a new arrival.
    void PlaceAt(engine::Vector3 position, engine::Vector3 eulerAngles);

private:
    void FetchParts();
    void Arrive();
};
