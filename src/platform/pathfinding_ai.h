// Walkers on the point graph. An AIPath plans a route to its destination through the active
// path finder's graph (straight there when no graph is active) and moves its transform along it
// in the x-y plane at `maxSpeed` world units per second of scaled game time. An
// AIDestinationSetter on the same object points the destination at a target transform every
// frame, so the walker follows it.
//   {"type": "AIPath", "maxSpeed": 5, "endReachedDistance": 0.05},
//   {"type": "AIDestinationSetter", "target": {"ref": "Target"}}
#pragma once

#include <limits>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/pathfinding.h"

namespace engine {

class AIPath : public Component {
public:
    static constexpr float kNone = std::numeric_limits<float>::infinity();

    // Plans (and re-plans when the destination or the graph changes) on its own.
    bool canSearch = true;
    // Moves along the planned route.
    bool canMove = true;
    float maxSpeed = 1;
    // The end counts as reached once the route left is this short (world units).
    float endReachedDistance = 0.05f;
    // Least seconds of game time between two automatic plans; 0 plans as soon as the
    // destination or the graph changes (cheap on room-sized graphs).
    float repathRate = 0;
    // Where to go; x or y infinite for nowhere (the start state).
    Vector3 destination{kNone, kNone, kNone};

    bool hasDestination() const;
    // True while the walker stands within `endReachedDistance` of the end of a route planned
    // to the current destination; false with no route, a failed plan or a destination moved
    // since the last plan.
    bool reachedEndOfPath() const;
    bool hasPath() const { return hasPath_; }
    // The last plan found no route to its destination (logged once per destination).
    bool pathFailed() const { return failed_; }
    // Length of the route still ahead; infinity with no route.
    float remainingDistance() const;
    // The planned route, the walker's start first.
    const std::vector<Vector2>& path() const { return path_; }

    // Plans a route from where the walker stands to the destination now.
    void SearchPath();
    // Puts the walker at a point at once; by default the old route is dropped and a new one is
    // planned on the next frame.
    void Teleport(Vector3 position, bool clearPath = true);

    void Update() override;

private:
    void Move(float distance);

    std::vector<Vector2> path_;
    size_t next_ = 0;  // index of the next point to walk to
    bool hasPath_ = false;
    bool failed_ = false;
    Vector2 plannedFor_{kNone, kNone};
    int plannedGraphVersion_ = -1;
    Ref<AstarPath> plannedFinder_;
    double lastSearch_ = -std::numeric_limits<double>::infinity();
};

class AIDestinationSetter : public Component {
public:
    Ref<Transform> target;

    // Sets the walker's destination to the target's position now; nothing without a target.
    void Refresh();
    void Update() override { Refresh(); }
};

}  // namespace engine
