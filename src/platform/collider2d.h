// 2D colliders: box, circle and polygon areas on the z = 0 plane, placed by their object's world
// transform (position, rotation and scale; a half turn about y mirrors x, as flipped characters
// use). They answer point and ray queries (physics2d.h), take pointer events (event_system.h)
// and report trigger contacts.
#pragma once

#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"

namespace engine {

class Collider2D;

// Opt-in trigger notices, sent to the components of a collider's own object when it starts or
// stops overlapping another collider and at least one of the two is a trigger. Exit also comes
// when either collider is disabled, deactivated or destroyed. Contacts are evaluated in the
// Physics phase of frames in which game time moves (none while the time scale is 0).
class ITriggerHandler {
public:
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter2D(Collider2D* other) {}
    virtual void OnTriggerExit2D(Collider2D* other) {}
};

// A collider's area in world space.
struct Shape2D {
    enum Kind { None, Polygon, Circle };
    Kind kind = None;
    std::vector<Vector2> points;  // Polygon: the corners in order
    Vector2 center;               // Circle
    float radius = 0;
    Vector2 min, max;             // bounds

    // Inclusive of the outline.
    bool Contains(Vector2 p) const;
    // First crossing of the ray origin + t * dir (dir of unit length) with 0 <= t <= maxDistance;
    // t = 0 when the origin is inside. Fills `t` and the surface normal there.
    bool Ray(Vector2 origin, Vector2 dir, float maxDistance, float& t, Vector2& normal) const;
    // True when the two areas share at least a point.
    static bool Overlap(const Shape2D& a, const Shape2D& b);
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset;  // in the object's local units

    // The area in world space now; kind None when it has no area (zero scale, too few points).
    virtual Shape2D WorldShape() const = 0;
    bool OverlapPoint(Vector2 worldPoint) const { return WorldShape().Contains(worldPoint); }

    // Sorting for "top-most": the sorting layer and order of a renderer on the same object
    // (a sprite renderer, a skeleton); without one, the top-most renderer of its active
    // children; 0 and 0 when nothing below it draws.
    int SortingLayer() const;
    int SortingOrder() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Local-to-world on the z = 0 plane: world = origin + axisX * x + axisY * y.
    struct Placement {
        Vector2 origin, axisX, axisY;
        Vector2 Apply(Vector2 p) const { return origin + axisX * p.x + axisY * p.y; }
    };
    Placement WorldPlacement() const;
    Shape2D PolygonShape(const std::vector<Vector2>& localPoints) const;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size{1, 1};
    Shape2D WorldShape() const override;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;
    // The radius scales by the larger of the object's x and y scale, so it stays a circle.
    Shape2D WorldShape() const override;
};

class PolygonCollider2D final : public Collider2D {
public:
    // Corners in order (either winding), in local units before `offset`. Concave is fine.
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Shape2D WorldShape() const override;
};

}  // namespace engine
