// One cat of the house. Every cat is built from the same template and wears the skin of its id
// ("Cat" for cat 0, "Cat_<id>" for the others); the level manager decides where it goes, story
// scripts drive cat 0 directly. Drawn behind the MC when it stands higher on screen.
#pragma once

#include <functional>
#include <string>

#include "core/game_types.h"
#include "house/house_types.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/pathfinding_ai.h"
#include "platform/skeleton_animation.h"

class MCCatController : public engine::Component {
public:
    static constexpr int SORTING_BEHIND_MC = 9;
    static constexpr int SORTING_BEFORE_MC = 11;
    static constexpr float RUN_SPEED_SCALE = 0.5f;

    int catID = 0;
    HousePosition catPosition = HousePosition::LivingRoom;
    // Resource path of the cats' skeleton data.
    std::string catData;
    engine::Ref<engine::SkeletonAnimation> skeAnimation;
    engine::Ref<engine::AIDestinationSetter> setter;
    bool isAtDestination = false;
    engine::Ref<engine::AIPath> ai;
    bool moving = false;
    std::function<void()> reachedTarget;
    // Game time at which the cat last came to a stand (placed or arrived).
    double standingSince = 0;

    // "Cat" for cat 0, else "Cat_" + id.
    static std::string SkinNameOf(int catID);

    void InitCat(int catID);
    void ActiveAI(bool active);
    // Puts the cat at `position` / `rotation`, plays the kind's animation with its skin on and
    // calls `finish` when a non-looping animation completes.
    void ChangeAnimation(MCCatAnimType type, bool loop, engine::Vector3 position,
                         engine::Vector3 rotation, std::function<void()> finish = nullptr);
    // Runs to `targetNode` through the walker; `reachedTarget` runs once on arrival.
    void SetTargetPos(engine::Transform* targetNode, std::function<void()> reachedTarget);
    void OnTargetReached();
    // Stands the cat at a point at once, ending any walk without its callback.
    void PlaceAt(engine::Vector3 position);
    // Where the cat will stand: the node it walks to, or where it stands now.
    engine::Vector2 StandingSpot() const;
    // The width of the cat as drawn in its resting pose, in world units (scale included).
    float DrawnWidth();

    void Awake() override;
    void Update() override;

private:
    void FetchParts();
};
