/*
 * Moves a transform along a planned route and decides when that route must be planned again. Each
 * update first refreshes the destination from a setter on the same object, then replans if the
 * destination, the finder or its graph version differs from what the last plan recorded, and then
 * walks. The planning records are written even when a plan fails, which keeps a hopeless search
 * from running every frame.
 */
#include "platform/pathfinding_ai.h"

#include <cmath>
#include <cstdio>

#include "platform/log.h"
#include "platform/prefab_fields.h"
#include "platform/world.h"

namespace engine {

namespace {
// Squared, so points within 0.001 units count as the same.
constexpr float kSamePoint = 1e-6f;  // squared world units

std::string PointText(Vector2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", double(p.x), double(p.y));
    return text;
}
}  // namespace

bool AIPath::hasDestination() const {
    return std::isfinite(destination.x) && std::isfinite(destination.y);
}

bool AIPath::reachedEndOfPath() const {
    if (!hasPath_ || !hasDestination()) return false;
    // Standing near the end of an old route is not arrival: the destination must still be the one
    // planned for.
    if ((Vector2(destination) - plannedFor_).SqrLength() > kSamePoint) return false;
    return remainingDistance() <= endReachedDistance;
}

float AIPath::remainingDistance() const {
    if (!hasPath_ || path_.empty()) return kNone;
    Vector2 pos = transform()->position();
    // All points are passed, but the object may have been moved since, so the gap to the last
    // point is measured afresh.
    if (next_ >= path_.size()) return Vector2::Distance(pos, path_.back());
    float d = Vector2::Distance(pos, path_[next_]);
    for (size_t i = next_ + 1; i < path_.size(); ++i)
        d += Vector2::Distance(path_[i - 1], path_[i]);
    return d;
}

void AIPath::SearchPath() {
    // Everything Update compares against is stored before the early returns, so a failed or empty
    // plan counts as an attempt too.
    lastSearch_ = Time::time();
    failed_ = false;
    path_.clear();
    hasPath_ = false;
    next_ = 0;
    plannedFor_ = Vector2(destination);
    AstarPath* finder = AstarPath::active();
    plannedFinder_ = finder;
    plannedGraphVersion_ = finder ? finder->graph().version() : -1;
    if (!hasDestination()) return;

    Vector2 start = transform()->position(), end = destination;
    if (!finder || finder->graph().empty()) {
        path_ = {start, end};  // no graph: open floor
    } else {
        GraphPath route = finder->graph().FindPath(start, end);
        if (!route.found) {
            failed_ = true;
            Debug::LogWarning("AIPath on '" + gameObject()->name + "': no path from " +
                              PointText(start) + " to " + PointText(end));
            return;
        }
        path_ = std::move(route.points);
    }
    // Point 0 is where the walker already stands, so walking starts at point 1; both kinds of
    // route have at least two points.
    next_ = 1;
    hasPath_ = true;
}

void AIPath::Teleport(Vector3 position, bool clearPath) {
    transform()->SetPosition(position);
    // When the route is kept, the walker heads from its new place to the same next point as
    // before.
    if (!clearPath) return;
    path_.clear();
    hasPath_ = false;
    failed_ = false;
    next_ = 0;
    // An infinite planned point differs from any finite destination, and the infinite past search
    // time satisfies any finite repathRate, so the next Update can plan at once.
    plannedFor_ = {kNone, kNone};
    lastSearch_ = -std::numeric_limits<double>::infinity();
}

void AIPath::Update() {
    // The setter's target may have moved this frame; read it before planning, whichever of
    // the two components updates first.
    if (auto* setter = GetComponent<AIDestinationSetter>(); setter && setter->isActiveAndEnabled())
        setter->Refresh();

    if (!hasDestination()) {
        path_.clear();
        hasPath_ = false;
    } else if (canSearch) {
        bool moved = (Vector2(destination) - plannedFor_).SqrLength() > kSamePoint;
        AstarPath* finder = AstarPath::active();
        bool graphChanged = finder != plannedFinder_.Get() ||
                            (finder && finder->graph().version() != plannedGraphVersion_);
        // A failed plan is left out here, so it is tried again only after the destination or the
        // graph changes.
        bool neverPlanned = !hasPath_ && !failed_;
        // Until repathRate seconds have passed the change stays pending, and the walker goes on
        // along its old route.
        if ((moved || graphChanged || neverPlanned) && Time::time() - lastSearch_ >= repathRate)
            SearchPath();
    }
    if (canMove && hasPath_) Move(maxSpeed * Time::deltaTime());
}

void AIPath::Move(float distance) {
    if (distance <= 0 || next_ >= path_.size()) return;
    Vector3 at = transform()->position();
    Vector2 pos = at;
    // One step can pass several points. With 1.5 units to go and points 1 and then 2 units
    // further, the first uses 1 and the remaining 0.5 covers a quarter of the second leg. Carrying
    // the rest over keeps the speed even round corners.
    while (distance > 0 && next_ < path_.size()) {
        Vector2 target = path_[next_];
        float d = Vector2::Distance(pos, target);
        if (d <= distance) {
            pos = target;
            distance -= d;
            ++next_;
        } else {
            // Here d is greater than a positive distance, so the division can't be by zero.
            pos += (target - pos) * (distance / d);
            distance = 0;
        }
    }
    // Routes are flat, so the z read at the start is put back.
    transform()->SetPosition({pos.x, pos.y, at.z});
}

void AIDestinationSetter::Refresh() {
    // Without a target the walker keeps its last destination.
    if (!target) return;
    if (auto* ai = GetComponent<AIPath>()) ai->destination = target->position();
}

WH_REGISTER_COMPONENT(AIPath, f) {
    f.Field("canSearch", &AIPath::canSearch)
        .Field("canMove", &AIPath::canMove)
        .Field("maxSpeed", &AIPath::maxSpeed)
        .Field("endReachedDistance", &AIPath::endReachedDistance)
        .Field("repathRate", &AIPath::repathRate)
        .Field("destination", &AIPath::destination);
}

WH_REGISTER_COMPONENT(AIDestinationSetter, f) {
    f.Field("target", &AIDestinationSetter::target);
}

}  // namespace engine
