// Simple particle effects: sprites born from a point or a circle, flying out in a cone, pulled by
// gravity, growing or shrinking and fading from a start colour to an end colour over their life.
// Simulated in the Animate phase in scaled game time, in world space; drawn like sprites.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/sprite.h"

namespace engine {

class ParticleSystem : public Component, public Renderable {
public:
    SpriteRef sprite;
    float duration = 1;  // seconds of one emission cycle
    bool loop = true;    // start the next cycle when one ends
    bool playOnAwake = true;
    float emissionRate = 10;  // particles per second
    int burstCount = 0;       // particles at the start of each cycle
    int maxParticles = 200;
    float startLifetime = 1;      // seconds
    float startSpeed = 2;         // world units per second
    float speedVariation = 0.3f;  // 0..1, a random share taken off the speed
    float startSize = 0.3f;       // world units
    float endSize = 0.3f;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float direction = 90;     // degrees, 90 is up
    float spreadAngle = 360;  // full width of the cone, degrees
    float shapeRadius = 0;    // particles start within this circle
    Vector2 gravity{0, -2};
    float rotationSpeed = 0;  // degrees per second
    int sortingLayer = 0;
    int sortingOrder = 0;
    uint32_t seed = 1;

    void Play();
    // Stops emitting; with `clear` the living particles go too.
    void Stop(bool clear = false);
    void Emit(int count);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Advance(float dt);

    int RenderSortingLayer() const override { return sortingLayer; }
    int RenderSortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& context) override;

    struct Particle {
        Vector2 position, velocity;
        float age = 0, lifetime = 1, rotation = 0;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    float Random01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    uint32_t state_ = 0;
};

}  // namespace engine
