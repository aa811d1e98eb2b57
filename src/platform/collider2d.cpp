/*
 * Builds the world shape of each collider and answers point, ray and overlap questions about it.
 * WorldShape() is recomputed from the current transform on every call, and input without area
 * yields kind None, which the queries reject at once. Overlap compares bounds first, then picks a
 * test by the two kinds; the tests that involve a polygon rely on Contains for the case of one
 * shape lying inside the other. While enabled, a collider is registered with Physics2DWorld.
 */
#include "platform/collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics2d.h"
#include "platform/prefab_fields.h"
#include "platform/render.h"

namespace engine {

namespace {
constexpr float kEdgeEpsilon = 1e-5f;  // world units: points this close to an outline are on it

// Projects p onto the line and clamps to the segment's ends. `len` is already the squared length,
// so no root is needed; an edge of zero length is treated as the point a.
float SegmentDistanceSq(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len = ab.SqrLength();
    float t = len > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).SqrLength();
}

// Positive when c lies to the left of the line from a to b, negative to the right, zero when the
// three are in line.
float Orientation(Vector2 a, Vector2 b, Vector2 c) { return Vector2::Cross(b - a, c - a); }

bool OnSegment(Vector2 p, Vector2 a, Vector2 b) {
    return SegmentDistanceSq(p, a, b) <= kEdgeEpsilon * kEdgeEpsilon;
}

// The strict sign test finds proper crossings only. Segments that merely touch, or overlap along
// one line, give zero orientations and are caught by the endpoint tests.
bool SegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
    float o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    return OnSegment(c, a, b) || OnSegment(d, a, b) || OnSegment(a, c, d) || OnSegment(b, c, d);
}

bool BoundsOverlap(const Shape2D& a, const Shape2D& b) {
    // Widened by the same epsilon as the exact tests, so shapes that just touch are not rejected
    // early.
    return a.min.x <= b.max.x + kEdgeEpsilon && b.min.x <= a.max.x + kEdgeEpsilon &&
           a.min.y <= b.max.y + kEdgeEpsilon && b.min.y <= a.max.y + kEdgeEpsilon;
}

// The centre test covers a circle wholly within the polygon. A polygon wholly within the circle is
// found by the edge loop, as its edges are then closer than the radius.
bool PolygonCircle(const Shape2D& poly, const Shape2D& circle) {
    if (poly.Contains(circle.center)) return true;
    float r2 = circle.radius * circle.radius;
    size_t n = poly.points.size();
    for (size_t i = 0; i < n; ++i)
        if (SegmentDistanceSq(circle.center, poly.points[i], poly.points[(i + 1) % n]) <= r2)
            return true;
    return false;
}

bool PolygonPolygon(const Shape2D& a, const Shape2D& b) {
    size_t n = a.points.size(), m = b.points.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < m; ++j)
            if (SegmentsIntersect(a.points[i], a.points[(i + 1) % n], b.points[j],
                                  b.points[(j + 1) % m]))
                return true;
    // No outlines cross: either one lies wholly inside the other, or they are apart.
    return a.Contains(b.points[0]) || b.Contains(a.points[0]);
}
}  // namespace

// ---- shapes ----

bool Shape2D::Contains(Vector2 p) const {
    // NaN makes every comparison below false, so it would slip through the bounds check unless
    // rejected here.
    if (kind == None || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (p.x < min.x - kEdgeEpsilon || p.x > max.x + kEdgeEpsilon || p.y < min.y - kEdgeEpsilon ||
        p.y > max.y + kEdgeEpsilon)
        return false;
    if (kind == Circle) {
        float r = radius + kEdgeEpsilon;
        return (p - center).SqrLength() <= r * r;
    }
    // Crossing count (any winding, concave allowed), with the outline itself counting as inside.
    bool inside = false;
    size_t n = points.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vector2 a = points[i], b = points[j];
        if (OnSegment(p, a, b)) return true;
        // Counting a corner at the height of p as below gives each corner to one side
        // consistently, and skips horizontal edges, so the division cannot be by zero. For the
        // square (0,0)-(2,2) and p = (1,1), only the right edge at x = 2 lies beyond p: one flip,
        // inside.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

bool Shape2D::Ray(Vector2 origin, Vector2 dir, float maxDistance, float& t, Vector2& normal) const {
    if (kind == None) return false;
    if (Contains(origin)) {
        t = 0;
        // There is no surface at an origin inside the shape, so the normal simply faces back along
        // the ray.
        normal = -dir;
        return true;
    }
    if (kind == Circle) {
        // Solves t * t + 2 * b * t + c = 0 for the nearer root. With centre (5,0), radius 1 and a
        // ray from (0,0) along (1,0): b = -5, c = 24, disc = 1, hit = 4.
        Vector2 m = origin - center;
        float b = Vector2::Dot(m, dir);
        float c = m.SqrLength() - radius * radius;
        if (b > 0) return false;  // outside and pointing away
        float disc = b * b - c;
        if (disc < 0) return false;
        float hit = -b - std::sqrt(disc);
        if (hit > maxDistance) return false;
        t = std::max(0.0f, hit);
        normal = (origin + dir * t - center).Normalized();
        return true;
    }
    bool found = false;
    size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 p = points[i], edge = points[(i + 1) % n] - p;
        float denom = Vector2::Cross(dir, edge);
        if (std::fabs(denom) < 1e-12f) continue;  // parallel: the neighbouring edges catch it
        Vector2 w = p - origin;
        float hit = Vector2::Cross(w, edge) / denom;
        float u = Vector2::Cross(w, dir) / denom;
        // `u` is the position along the edge, 0 to 1. The small slack keeps a ray aimed at a
        // corner from passing between two edges.
        if (hit < 0 || hit > maxDistance || u < -1e-6f || u > 1 + 1e-6f) continue;
        if (found && hit >= t) continue;
        found = true;
        t = hit;
        normal = Vector2{-edge.y, edge.x}.Normalized();
        // Turned against the ray, so the result does not depend on the polygon's winding.
        if (Vector2::Dot(normal, dir) > 0) normal = -normal;
    }
    return found;
}

bool Shape2D::Overlap(const Shape2D& a, const Shape2D& b) {
    if (a.kind == None || b.kind == None || !BoundsOverlap(a, b)) return false;
    if (a.kind == Circle && b.kind == Circle) {
        float r = a.radius + b.radius + kEdgeEpsilon;
        return (a.center - b.center).SqrLength() <= r * r;
    }
    // PolygonCircle takes the polygon first, hence the swapped arguments.
    if (a.kind == Circle) return PolygonCircle(b, a);
    if (b.kind == Circle) return PolygonCircle(a, b);
    return PolygonPolygon(a, b);
}

// ---- colliders ----

namespace {
// What a finger sees at a collider: its object's own drawing, else the top-most drawing of the
// object's parts (a jar whose sprites sit on children is as high as its front sprite).
std::pair<int, int> SortingOf(const Collider2D& c) {
    if (auto* r = c.GetComponent<Renderable>()) return {r->RenderSortingLayer(), r->RenderSortingOrder()};
    std::pair<int, int> top{0, 0};
    bool any = false;
    for (Renderable* r : c.gameObject()->GetComponentsInChildren<Renderable>(false)) {
        std::pair<int, int> key{r->RenderSortingLayer(), r->RenderSortingOrder()};
        // Pairs compare by layer first, then by order: (1, 0) beats (0, 99). `any` lets the first
        // drawing replace the initial zeros even when its key is negative.
        if (!any || key > top) top = key;
        any = true;
    }
    return top;
}
}  // namespace

int Collider2D::SortingLayer() const {
    return SortingOf(*this).first;
}

int Collider2D::SortingOrder() const {
    return SortingOf(*this).second;
}

void Collider2D::OnEnable() { World::Current().GetSubsystem<Physics2DWorld>().Register(this); }

void Collider2D::OnDisable() {
    if (auto* physics = World::Current().FindSubsystem<Physics2DWorld>()) physics->Unregister(this);
}

Collider2D::Placement Collider2D::WorldPlacement() const {
    // The full 3D transform flattened onto z = 0: tilts about x or y shorten or mirror an axis.
    Matrix4 m = transform()->localToWorldMatrix();
    // The images of the origin and the two unit axes describe the whole mapping. A half turn about
    // y alone gives axisX = (-1, 0) and axisY = (0, 1), a mirrored x.
    Vector3 o = m.MultiplyPoint({0, 0, 0});
    Vector3 x = m.MultiplyVector({1, 0, 0});
    Vector3 y = m.MultiplyVector({0, 1, 0});
    return {{o.x, o.y}, {x.x, x.y}, {y.x, y.y}};
}

// The offset is added before placement, so it turns and scales with the object. The kind stays
// None until the points have passed the checks for count, finite values and area.
Shape2D Collider2D::PolygonShape(const std::vector<Vector2>& localPoints) const {
    Shape2D s;
    if (localPoints.size() < 3) return s;
    Placement place = WorldPlacement();
    s.points.reserve(localPoints.size());
    // Twice the signed area by the shoelace sum; a unit square gives 2 or -2 depending on winding,
    // so only its magnitude is tested.
    double area2 = 0;
    for (Vector2 p : localPoints) s.points.push_back(place.Apply(p + offset));
    for (size_t i = 0, n = s.points.size(); i < n; ++i)
        area2 += double(Vector2::Cross(s.points[i], s.points[(i + 1) % n]));
    for (Vector2 p : s.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return Shape2D{};
    if (std::fabs(area2) < 1e-10) return Shape2D{};  // flattened to a line or a point
    s.kind = Shape2D::Polygon;
    s.min = s.max = s.points[0];
    for (Vector2 p : s.points) {
        s.min = {std::min(s.min.x, p.x), std::min(s.min.y, p.y)};
        s.max = {std::max(s.max.x, p.x), std::max(s.max.y, p.y)};
    }
    return s;
}

Shape2D BoxCollider2D::WorldShape() const {
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // Written as a negated test so that NaN sizes are rejected along with zero and negative ones.
    if (!(hx > 0 && hy > 0)) return {};
    return PolygonShape({{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}});
}

Shape2D CircleCollider2D::WorldShape() const {
    Shape2D s;
    Placement place = WorldPlacement();
    // With axis lengths 2 and 3, a radius of 0.5 becomes 1.5.
    float scale = std::max(place.axisX.Length(), place.axisY.Length());
    s.radius = radius * scale;
    s.center = place.Apply(offset);
    if (!(s.radius > 0) || !std::isfinite(s.radius) || !std::isfinite(s.center.x) ||
        !std::isfinite(s.center.y))
        return {};
    s.kind = Shape2D::Circle;
    s.min = s.center - Vector2{s.radius, s.radius};
    s.max = s.center + Vector2{s.radius, s.radius};
    return s;
}

Shape2D PolygonCollider2D::WorldShape() const { return PolygonShape(points); }

// ---- content ----

namespace {
template <class C>
void CommonFields(FieldTable<C>& f) {
    // A pointer to an inherited member has the base class in its type; the cast makes it a member
    // pointer of C, the class the table is for.
    f.Field("isTrigger", static_cast<bool C::*>(&Collider2D::isTrigger));
    f.Field("offset", static_cast<Vector2 C::*>(&Collider2D::offset));
}
}  // namespace

WH_REGISTER_COMPONENT(BoxCollider2D, f) {
    CommonFields(f);
    f.Field("size", &BoxCollider2D::size);
}

WH_REGISTER_COMPONENT(CircleCollider2D, f) {
    CommonFields(f);
    f.Field("radius", &CircleCollider2D::radius);
}

WH_REGISTER_COMPONENT(PolygonCollider2D, f) {
    CommonFields(f);
    f.Field("points", &PolygonCollider2D::points);
}

}  // namespace engine
