/*
 * Works out which collider objects each 2D light reaches, tells listeners what changed, and paints
 * a light map that is multiplied over the view. In the Physics phase Light2DWorld gathers
 * colliders and occluders once, then each enabled light tests sample points with straight rays,
 * compares the result with its last lit set and sends notices. The overlay takes another route: it
 * casts a fan of rays per light and looks up every map cell in it, so a shadow edge on screen can
 * differ slightly from the lit test.
 */
#include "platform/light2d.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/collider2d.h"
#include "platform/physics2d.h"
#include "platform/prefab_fields.h"

namespace engine {

namespace {
constexpr float kRimPenetration = 0.3f;  // world units an occluder's lit face still shows light

// Rises from 0 to 1 between the edges with a flat start and end: edges 2 and 4 give 0.5 at x = 3
// and about 0.16 at x = 2.5. Equal edges, which a softness of 0 produces, become a hard step
// instead of a division by zero.
float SmoothStep(float edge0, float edge1, float x) {
    if (edge1 <= edge0) return x < edge0 ? 0.0f : 1.0f;
    float t = mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

bool FullCircle(const Light2D& light) {
    return light.fieldOfView >= 360;
}

// Outline points and centre of a collider's area, pulled a hair inwards so that a shared edge
// with an occluder does not decide the test.
std::vector<Vector2> SamplePoints(const Shape2D& shape) {
    std::vector<Vector2> out;
    if (shape.kind == Shape2D::Circle) {
        out.push_back(shape.center);
        for (int i = 0; i < 8; ++i) {
            float a = float(i) * kPi / 4;
            out.push_back(shape.center +
                          Vector2{std::cos(a), std::sin(a)} * (shape.radius * 0.99f));
        }
    } else if (shape.kind == Shape2D::Polygon && !shape.points.empty()) {
        // The middle of the bounding box, not the centroid, so for a lopsided or concave polygon
        // it may lie off the visual centre.
        Vector2 mid = (shape.min + shape.max) * 0.5f;
        out.push_back(mid);
        for (Vector2 p : shape.points) out.push_back(Vector2::Lerp(mid, p, 0.99f));
    }
    // Stays empty for a shape of kind None or a polygon without points, and such a collider is
    // then never seen.
    return out;
}

// The distance light travels from a light along evenly spread directions before an occluder
// stops it; what the overlay uses for shadows.
struct Fan {
    // Borrowed, not owned: a fan is built and used up within one LightAt or Render call.
    const Light2D* light = nullptr;
    Vector2 position, axis;
    float radius = 0, half = 180;
    bool full = true;
    // One distance per direction. Entry 0 lies on the axis for a full circle, and on the edge at
    // -half for a cone.
    std::vector<float> reach;

    void Build(const Light2D& l, const std::vector<Collider2D*>& occluders) {
        light = &l;
        position = l.Position();
        axis = l.Direction();
        radius = std::max(0.0f, l.radius);
        full = FullCircle(l);
        half = full ? 180.0f : std::max(0.0f, l.fieldOfView * 0.5f);
        // A full circle has one ray per degree and wraps, so 360 degrees needs no ray of its own.
        // A cone has a ray on both edges: 60 degrees gives 61 rays one degree apart, and narrow
        // cones still get 8.
        int n = full ? 360 : std::max(8, int(std::ceil(l.fieldOfView)) + 1);
        reach.assign(size_t(n), radius);
        std::vector<Shape2D> shapes;
        if (l.castShadows) {
            for (Collider2D* c : occluders) {
                if (c->gameObject() == l.gameObject()) continue;
                Shape2D s = c->WorldShape();
                // An occluder that contains the light is left out, the same rule as in Blocked, so
                // a light placed inside one still shines.
                if (s.kind != Shape2D::None && !s.Contains(position)) shapes.push_back(s);
            }
        }
        float base = std::atan2(axis.y, axis.x);
        for (int k = 0; k < n; ++k) {
            float deg = full ? float(k) * 360.0f / float(n)
                             : -half + (n > 1 ? float(k) * (2 * half) / float(n - 1) : 0.0f);
            float a = base + deg * kDeg2Rad;
            Vector2 d{std::cos(a), std::sin(a)};
            for (auto& s : shapes) {
                float t;
                Vector2 normal;
                // The shortest distance so far is passed as the ray's length, so the nearest hit
                // wins whatever the order of the shapes.
                if (s.Ray(position, d, reach[size_t(k)], t, normal)) reach[size_t(k)] = t;
            }
        }
    }

    float Brightness(Vector2 p) const {
        Vector2 rel = p - position;
        float d = rel.Length();
        if (d >= radius) return 0;
        float phi = 0;
        // Signed angle from the axis, from -180 to 180. At the light itself there is no direction,
        // so phi stays 0.
        if (d > 1e-6f)
            phi = std::atan2(Vector2::Cross(axis, rel), Vector2::Dot(axis, rel)) * kRad2Deg;
        if (!full && std::fabs(phi) > half) return 0;
        int n = int(reach.size());
        // Turns the angle into a fractional ray index. Full circle: phi -90 becomes 270. Cone of
        // 60 degrees with 61 rays: phi 0 becomes 30, the middle ray.
        float f = full ? std::fmod(phi + 360.0f, 360.0f) / 360.0f * float(n)
                       : (n > 1 ? (phi + half) / (2 * half) * float(n - 1) : 0.0f);
        int i0 = int(std::floor(f));
        float t = f - float(i0);
        // The index after the last one is asked for at the far edge: a full circle wraps round to
        // ray 0, a cone repeats its last ray.
        auto at = [&](int i) {
            if (full) return reach[size_t(((i % n) + n) % n)];
            return reach[size_t(std::clamp(i, 0, n - 1))];
        };
        float limit = mathf::Lerp(at(i0), at(i0 + 1), t);
        // Full light up to the blocking distance, then a linear fade into the occluder: with a
        // limit of 2, a point at 2.15 gets half and one at 2.3 gets none.
        float shadow = mathf::Clamp01(1 - (d - limit) / kRimPenetration);
        return shadow * light->Falloff(p);
    }
};

// Moves the colour towards the light's instead of adding, so overlapping lights never exceed their
// own colours. The order matters: a later light at full strength replaces the earlier ones. Alpha
// is left alone.
void Blend(Color& c, const Color& light, float amount) {
    c.r = mathf::Lerp(c.r, light.r, amount);
    c.g = mathf::Lerp(c.g, light.g, amount);
    c.b = mathf::Lerp(c.b, light.b, amount);
}
}  // namespace

// ---- Light2D ----

void Light2D::AddEnterListener(const Object* owner, Listener listener) {
    // The owned flag tells a listener registered without an owner from one whose owner has died.
    // Both hold an empty reference, but only the second may be dropped.
    onEnter_.push_back(
        {Ref<Object>(const_cast<Object*>(owner)), owner != nullptr, std::move(listener)});
}

void Light2D::AddExitListener(const Object* owner, Listener listener) {
    onExit_.push_back(
        {Ref<Object>(const_cast<Object*>(owner)), owner != nullptr, std::move(listener)});
}

void Light2D::RemoveListeners(const Object* owner) {
    // Entries registered without an owner never match, so passing nullptr does not remove them.
    auto mine = [owner](const Entry& e) { return e.owned && e.owner.Get() == owner; };
    std::erase_if(onEnter_, mine);
    std::erase_if(onExit_, mine);
}

Vector2 Light2D::Direction() const {
    Vector3 d = transform()->TransformDirection({1, 0, 0});
    Vector2 flat{d.x, d.y};
    // An x axis turned almost straight out of the plane has no usable 2D direction; +x stands in
    // rather than normalising a near-zero vector.
    return flat.SqrLength() > 1e-12f ? flat.Normalized() : Vector2{1, 0};
}

Vector2 Light2D::Position() const {
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

float Light2D::Falloff(Vector2 point) const {
    Vector2 rel = point - Position();
    float d = rel.Length();
    if (radius <= 0 || d >= radius) return 0;
    float soft = mathf::Clamp01(softness);
    // With radius 4 and softness 0.5 the fade runs from 2 to 4, so a point at 3 gets 0.5. The
    // cone's rim below fades the same way over its half angle.
    float radial = 1 - SmoothStep(radius * (1 - soft), radius, d);
    float angular = 1;
    if (!FullCircle(*this) && d > 1e-6f) {
        Vector2 axis = Direction();
        float phi =
            std::fabs(std::atan2(Vector2::Cross(axis, rel), Vector2::Dot(axis, rel))) * kRad2Deg;
        float half = std::max(0.0f, fieldOfView * 0.5f);
        if (phi > half) return 0;
        angular = 1 - SmoothStep(half * (1 - soft), half, phi);
    }
    // Intensity is applied before clamping, so a value of 2 lifts that 0.5 to 1 and widens the
    // fully bright area instead of exceeding 1.
    return mathf::Clamp01(radial * angular * intensity);
}

bool Light2D::Blocked(Vector2 from, Vector2 to, const Collider2D* target,
                      const std::vector<Collider2D*>& occluders) const {
    if (!castShadows) return false;
    Vector2 dir = to - from;
    float dist = dir.Length();
    if (dist < 1e-6f) return false;
    dir = dir / dist;
    for (Collider2D* c : occluders) {
        // The target's own object never hides it, so an occluder can itself be lit. IsLit passes
        // no target, and then every other object's occluder counts.
        if (c == target || (target && c->gameObject() == target->gameObject())) continue;
        if (c->gameObject() == gameObject()) continue;
        Shape2D s = c->WorldShape();
        if (s.kind == Shape2D::None || s.Contains(from)) continue;
        float t;
        Vector2 normal;
        // A hit within the last 0.0001 units is the point's own surface, not something in front of
        // it, so points on an occluder's face stay lit.
        if (s.Ray(from, dir, dist, t, normal) && t < dist - 1e-4f) return true;
    }
    return false;
}

// A plain yes or no that ignores softness and intensity: a point exactly on the radius counts as
// lit although Falloff gives 0 there. Each call gathers the occluders anew, so many queries per
// frame add up.
bool Light2D::IsLit(Vector2 point) const {
    Vector2 from = Position();
    Vector2 rel = point - from;
    float d = rel.Length();
    if (radius <= 0 || d > radius) return false;
    if (!FullCircle(*this) && d > 1e-6f) {
        Vector2 axis = Direction();
        float phi =
            std::fabs(std::atan2(Vector2::Cross(axis, rel), Vector2::Dot(axis, rel))) * kRad2Deg;
        if (phi > fieldOfView * 0.5f) return false;
    }
    return !Blocked(from, point, nullptr, Light2DWorld::Occluders());
}

bool Light2D::Sees(const Collider2D& collider) const {
    return SeesWith(collider, Light2DWorld::Occluders());
}

bool Light2D::SeesWith(const Collider2D& collider,
                       const std::vector<Collider2D*>& occluders) const {
    Vector2 from = Position();
    Vector2 axis = Direction();
    bool full = FullCircle(*this);
    // One unblocked sample is enough. Only these points are tested, so a long wall whose middle
    // and corners are all out of range is not seen, even if its side crosses the light.
    for (Vector2 p : SamplePoints(collider.WorldShape())) {
        Vector2 rel = p - from;
        float d = rel.Length();
        if (radius <= 0 || d > radius) continue;
        if (!full && d > 1e-6f) {
            float phi = std::fabs(std::atan2(Vector2::Cross(axis, rel), Vector2::Dot(axis, rel))) *
                        kRad2Deg;
            if (phi > fieldOfView * 0.5f) continue;
        }
        if (!Blocked(from, p, &collider, occluders)) return true;
    }
    return false;
}

std::vector<GameObject*> Light2D::LitObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : lit_)
        if (auto* o = r.Get()) out.push_back(o);
    return out;
}

void Light2D::OnEnable() {
    World::Current().GetSubsystem<Light2DWorld>().Register(this);
}

// Sends no exit notices for the objects that were lit.
void Light2D::OnDisable() {
    // A light switched off forgets what it saw: switched on again, it reports afresh.
    lit_.clear();
    if (auto* w = World::Current().FindSubsystem<Light2DWorld>()) w->Unregister(this);
}

// Compares the objects seen now with lit_ and reports exits before entries. If A and B were lit
// and B and C are seen now, A leaves and C enters; with pollEveryFrame B is reported as entering
// too.
void Light2D::Evaluate(const std::vector<Collider2D*>& colliders,
                       const std::vector<Collider2D*>& occluders) {
    std::vector<GameObject*> seen;
    for (Collider2D* c : colliders) {
        GameObject* o = c->gameObject();
        if (o == gameObject() || o->IsPendingDestroy() || c->IsPendingDestroy()) continue;
        // An object with several colliders counts once, and further ray tests for it are skipped.
        if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
        if (SeesWith(*c, occluders)) seen.push_back(o);
    }

    std::vector<GameObject*> entered, left;
    for (auto& r : lit_) {
        GameObject* o = r.Get();
        // An object already destroyed has an empty reference and is dropped without an exit
        // notice.
        if (o && std::find(seen.begin(), seen.end(), o) == seen.end()) left.push_back(o);
    }
    for (GameObject* o : seen) {
        bool was = std::any_of(lit_.begin(), lit_.end(), [o](auto& r) { return r.Get() == o; });
        if (!was || pollEveryFrame) entered.push_back(o);
    }
    // Stored before any notice goes out, so a listener calling LitObjects gets the new set, and a
    // light switched off by a listener keeps its cleared set.
    lit_.assign(seen.begin(), seen.end());

    // Listeners may switch lights and objects off or destroy them: each notice re-checks.
    Ref<Light2D> self(this);
    for (GameObject* o : left) {
        Ref<GameObject> target(o);
        if (!self || !self->isActiveAndEnabled() || !target) continue;
        Notify(onExit_, o, false);
    }
    for (GameObject* o : entered) {
        Ref<GameObject> target(o);
        if (!self || !self->isActiveAndEnabled() || !target) continue;
        Notify(onEnter_, o, true);
    }
}

// Calls the listeners first, then the handler components on the light's own object, and stops
// reaching either once the reported object is gone.
void Light2D::Notify(std::vector<Entry>& list, GameObject* other, bool enter) {
    std::erase_if(list, [](const Entry& e) { return e.owned && !e.owner; });
    // A listener may add listeners: walk a copy.
    std::vector<Entry> snapshot = list;
    Ref<GameObject> target(other);
    // Because the copy is walked, a listener added or removed during the walk takes effect from
    // the next notice; a dead owner is honoured at once.
    for (auto& e : snapshot) {
        if ((e.owned && !e.owner) || !target) continue;
        if (e.listener) e.listener(other);
    }
    // Collected before the first call because a handler may add or remove components while the
    // list is being walked. The references then show which ones still exist.
    std::vector<Ref<Component>> handlers;
    for (auto& c : gameObject()->components())
        if (dynamic_cast<ILightHandler2D*>(c.get())) handlers.emplace_back(c.get());
    for (auto& h : handlers) {
        Component* c = h.Get();
        if (!c || !c->isActiveAndEnabled() || !target) continue;
        auto* handler = dynamic_cast<ILightHandler2D*>(c);
        if (enter)
            handler->OnLightEnter2D(this, other);
        else
            handler->OnLightExit2D(this, other);
    }
}

WH_REGISTER_COMPONENT(Light2D, f) {
    f.Field("radius", &Light2D::radius);
    f.Field("fieldOfView", &Light2D::fieldOfView);
    f.Field("color", &Light2D::color);
    f.Field("intensity", &Light2D::intensity);
    f.Field("softness", &Light2D::softness);
    f.Field("castShadows", &Light2D::castShadows);
    f.Field("pollEveryFrame", &Light2D::pollEveryFrame);
}

WH_REGISTER_COMPONENT(LightOccluder2D, f) {}

// ---- Light2DWorld ----

void Light2DWorld::Register(Light2D* light) {
    for (auto& r : lights_)
        if (r.Get() == light) return;
    lights_.push_back(light);
}

void Light2DWorld::Unregister(Light2D* light) {
    // Also sweeps out references to lights that no longer exist.
    std::erase_if(lights_, [light](const Ref<Light2D>& r) { return !r || r.Get() == light; });
}

std::vector<Light2D*> Light2DWorld::Lights() const {
    std::vector<Light2D*> out;
    for (auto& r : lights_)
        if (auto* l = r.Get(); l && l->isActiveAndEnabled()) out.push_back(l);
    return out;
}

std::vector<Collider2D*> Light2DWorld::Occluders() {
    std::vector<Collider2D*> out;
    auto* physics = World::Current().FindSubsystem<Physics2DWorld>();
    if (!physics) return out;
    for (Collider2D* c : physics->Colliders())
        if (c->gameObject()->GetComponent<LightOccluder2D>()) out.push_back(c);
    return out;
}

// Gathers the lists once for all lights. Without a physics world both are empty, but the lights
// still run, so objects lit before are reported as leaving.
void Light2DWorld::EvaluateAll() {
    auto* physics = World::Current().FindSubsystem<Physics2DWorld>();
    std::vector<Collider2D*> colliders;
    if (physics) colliders = physics->Colliders();
    std::vector<Collider2D*> occluders;
    for (Collider2D* c : colliders)
        if (c->gameObject()->GetComponent<LightOccluder2D>()) occluders.push_back(c);
    std::vector<Ref<Light2D>> snapshot = lights_;  // notices may switch lights on and off
    for (auto& r : snapshot) {
        Light2D* l = r.Get();
        if (l && l->isActiveAndEnabled()) l->Evaluate(colliders, occluders);
    }
}

void Light2DWorld::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Physics) return;
    if (World::Current().time().deltaTime <= 0) return;
    EvaluateAll();
}

// ---- LightOverlay2D ----

Color LightOverlay2D::LightAt(Vector2 point) const {
    Color c = ambient;
    auto* w = World::Current().FindSubsystem<Light2DWorld>();
    if (!w) return c;
    auto occluders = Light2DWorld::Occluders();
    for (Light2D* l : w->Lights()) {
        Fan fan;
        fan.Build(*l, occluders);
        Blend(c, l->color, fan.Brightness(point));
    }
    return c;
}

void LightOverlay2D::Render(RenderContext& context) {
    const View& view = context.view();
    int cell = std::max(1, cellPixels);
    // Rounds up so a partly covered cell is kept: a width of 1283 with 8-pixel cells gives 161
    // cells.
    int w = std::clamp((view.width + cell - 1) / cell, 1, 1024);
    int h = std::clamp((view.height + cell - 1) / cell, 1, 1024);

    std::vector<Fan> fans;
    if (auto* lw = World::Current().FindSubsystem<Light2DWorld>()) {
        auto occluders = Light2DWorld::Occluders();
        for (Light2D* l : lw->Lights()) {
            if (l->radius <= 0 || l->intensity <= 0) continue;
            fans.emplace_back();
            fans.back().Build(*l, occluders);
        }
    }
    pixels_.resize(size_t(w) * size_t(h));
    auto toByte = [](float v) { return uint32_t(std::lround(mathf::Clamp01(v) * 255.0f)); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // World position of the cell's centre. Rows run downwards while world y runs up, hence
            // the swapped subtraction. At 800 by 600, 100 pixels per unit and 8-pixel cells, the
            // first cell lies 3.96 units left of and 2.96 above the view's centre.
            Vector2 p{
                view.center.x + ((x + 0.5f) * cell - view.width * 0.5f) / view.pixelsPerUnit,
                view.center.y + (view.height * 0.5f - (y + 0.5f) * cell) / view.pixelsPerUnit};
            Color c = ambient;
            for (auto& f : fans) {
                float b = f.Brightness(p);
                if (b > 0) Blend(c, f.light->color, b);
            }
            // Opaque ARGB, matching the texture format checked below: the default ambient packs to
            // 0xFF8C99BF.
            pixels_[size_t(y) * w + x] =
                0xFF000000u | toByte(c.r) << 16 | toByte(c.g) << 8 | toByte(c.b);
        }
    }

    auto* rs = World::Current().FindSubsystem<RenderSystem>();
    uint64_t generation = rs ? rs->generation() : 0;
    Uint32 format = 0;
    // Updating in place needs the same generation, map size and pixel format; otherwise the
    // texture is made again. The pointer checks come first because the later ones use the texture.
    bool reuse = texture_ && *texture_ && textureGeneration_ == generation && mapW_ == w &&
                 mapH_ == h &&
                 SDL_QueryTexture(texture_->sdl(), &format, nullptr, nullptr, nullptr) == 0 &&
                 format == SDL_PIXELFORMAT_ARGB8888;
    if (reuse) {
        SDL_UpdateTexture(texture_->sdl(), nullptr, pixels_.data(), w * 4);
        texture_->MarkChanged();
    } else {
        // The surface only borrows pixels_, so the buffer must outlive it, and freeing the surface
        // does not free the pixels.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.data(), w, h, 32, w * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        texture_ = surface ? context.textures().FromSurface(surface) : nullptr;
        if (surface) SDL_FreeSurface(surface);
        // Multiplies what is already drawn: 1 leaves a channel as it is, 0.55 keeps 55 percent of
        // it.
        if (texture_) SDL_SetTextureBlendMode(texture_->sdl(), SDL_BLENDMODE_MOD);
        textureGeneration_ = generation;
        mapW_ = w;
        mapH_ = h;
    }
    // When the texture can't be made the scene is shown undarkened, and the next Render tries
    // again.
    if (!texture_) return;
    // Whole cells rather than the view's exact size, so each cell lands on the pixels its colour
    // was computed for; the last column and row may overhang the view.
    Vector2 size{float(w * cell), float(h * cell)};
    context.DrawTexture(*texture_, size * 0.5f, size, 0, false, false, Color::White());
}

WH_REGISTER_COMPONENT(LightOverlay2D, f) {
    f.Field("ambient", &LightOverlay2D::ambient);
    f.Field("cellPixels", &LightOverlay2D::cellPixels);
    f.Field("sortingLayer", &LightOverlay2D::sortingLayer);
    f.Field("sortingOrder", &LightOverlay2D::sortingOrder);
}

}  // namespace engine
