// 2D lights: a light has a radius and, where it has one, a cone (field of view) around its +x
// axis, turned by its rotation. Colliders whose object carries a LightOccluder2D block it and so
// cast shadows. Each frame in which game time moves, every light finds the objects of the
// colliders it reaches and reports those that entered or left its lit field. A LightOverlay2D in
// the scene darkens the world and lets the lit fields show through, softly fading at their edges.
//
//   light->radius = 4;
//   light->AddEnterListener(this, [this](engine::GameObject* o) { Seen(o); });
#pragma once

#include <functional>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/world.h"

namespace engine {

class Collider2D;
class Light2D;

// Opt-in notices for components on a light's own object.
class ILightHandler2D {
public:
    virtual ~ILightHandler2D() = default;
    virtual void OnLightEnter2D(Light2D* light, GameObject* other) {}
    virtual void OnLightExit2D(Light2D* light, GameObject* other) {}
};

// The colliders of this object block light.
class LightOccluder2D final : public Component {};

class Light2D final : public Component {
public:
    float radius = 3;  // world units
    // Degrees of the lit cone around the +x axis; 360 (or more) lights all round.
    float fieldOfView = 360;
    Color color{1.0f, 0.984f, 0.953f, 1};  // palette paper
    float intensity = 1;
    // Share of the radius, and of the cone's half angle, over which the light fades at its rim.
    float softness = 0.35f;
    bool castShadows = true;
    // When set, objects staying lit are reported as entering again every frame; when cleared only
    // entering and leaving are reported.
    bool pollEveryFrame = false;

    using Listener = std::function<void(GameObject*)>;
    // Listeners run while `owner` lives (nullptr: as long as the light).
    void AddEnterListener(const Object* owner, Listener listener);
    void AddExitListener(const Object* owner, Listener listener);
    void RemoveListeners(const Object* owner);

    // The cone's axis in the world (unit length).
    Vector2 Direction() const;
    Vector2 Position() const;
    // Whether a world point is inside the radius and the cone and no occluder stands between.
    bool IsLit(Vector2 point) const;
    // Whether some part of the collider is lit (its centre or one of its outline points).
    bool Sees(const Collider2D& collider) const;
    // Brightness 0..1 at a world point, with the rim fade and without shadows.
    float Falloff(Vector2 point) const;
    // The objects lit at the last evaluation.
    std::vector<GameObject*> LitObjects() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Light2DWorld;
    struct Entry {
        Ref<Object> owner;
        bool owned;
        Listener listener;
    };
    void Evaluate(const std::vector<Collider2D*>& colliders,
                  const std::vector<Collider2D*>& occluders);
    bool SeesWith(const Collider2D& collider, const std::vector<Collider2D*>& occluders) const;
    bool Blocked(Vector2 from, Vector2 to, const Collider2D* target,
                 const std::vector<Collider2D*>& occluders) const;
    void Notify(std::vector<Entry>& list, GameObject* other, bool enter);

    std::vector<Entry> onEnter_, onExit_;
    std::vector<Ref<GameObject>> lit_;
};

// The lights of one world; evaluates them in the Physics phase of frames in which game time
// moves (none while the time scale is 0).
class Light2DWorld final : public Subsystem {
public:
    void Register(Light2D* light);
    void Unregister(Light2D* light);
    std::vector<Light2D*> Lights() const;
    // Enabled colliders whose object has a LightOccluder2D.
    static std::vector<Collider2D*> Occluders();
    // Evaluates every light now.
    void EvaluateAll();

    void OnPhase(FramePhase phase) override;

private:
    std::vector<Ref<Light2D>> lights_;
};

// A darkened overlay across the view with every enabled light's lit field (shadows included)
// shown through it. The world drawn before it (lower sorting) is darkened; what is drawn after it
// stays as it is.
class LightOverlay2D final : public Component, public Renderable {
public:
    // The multiplier where no light falls (1 leaves the scene as it is).
    Color ambient{0.55f, 0.6f, 0.75f, 1};
    // Screen pixels per light-map cell; the map is stretched smoothly, which softens edges.
    int cellPixels = 8;
    int sortingLayer = 0;
    int sortingOrder = 1000;

    // The light-map colour at a world point (what the scene there is multiplied by).
    Color LightAt(Vector2 point) const;

    int RenderSortingLayer() const override { return sortingLayer; }
    int RenderSortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& context) override;

private:
    std::shared_ptr<Texture> texture_;
    uint64_t textureGeneration_ = 0;
    int mapW_ = 0, mapH_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace engine
