/*
 * Simulates and draws a cloud of short-lived sprites. Play resets the random state and timers,
 * Advance moves and removes particles before emitting new ones, and Render blends size and colour
 * by each particle's age. Particles are stored in world space: the emitter's position matters only
 * at the moment of emission, and moving it later leaves existing ones where they are.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/prefab_fields.h"
#include "platform/sprite_fields.h"
#include "platform/world.h"

namespace engine {

float ParticleSystem::Random01() {
    // xorshift32: the same seed gives the same effect on every machine.
    uint32_t x = state_ ? state_ : 0x9E3779B9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    // The top 24 bits fit a float exactly, so the result stays below 1; dividing all 32 bits could
    // round up to 1.
    return float(x >> 8) / float(1u << 24);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    World::Current().GetSubsystem<AnimationSystem>().Add(this);
}

void ParticleSystem::OnDisable() {
    if (auto* s = World::Current().FindSubsystem<AnimationSystem>()) s->Remove(this);
}

void ParticleSystem::Play() {
    // Particles still alive from an earlier play are kept; only Stop with clear set removes them
    // at once.
    state_ = seed;  // every play of an effect looks the same
    playing_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Vector3 origin = transform()->position();
    // At maxParticles the rest of the request is dropped, not postponed.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The square root spreads particles evenly over the disc's area; without it they would
        // crowd the centre. Each particle draws five random numbers in a fixed order, and changing
        // that order changes the look of every seed.
        float a = Random01() * kPi * 2, r = shapeRadius * std::sqrt(Random01());
        p.position = {origin.x + std::cos(a) * r, origin.y + std::sin(a) * r};
        // The spread is centred on the direction: 90 with a spread of 60 covers 60 to 120 degrees.
        float heading = (direction + (Random01() - 0.5f) * spreadAngle) * kDeg2Rad;
        float speed = startSpeed * (1 - speedVariation * Random01());
        p.velocity = {std::cos(heading) * speed, std::sin(heading) * speed};
        // The lower bound keeps Render from dividing age by zero.
        p.lifetime = std::max(0.01f, startLifetime);
        p.rotation = Random01() * 360;
        particles_.push_back(p);
    }
}

void ParticleSystem::Advance(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so the new speed already counts in this step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += rotationSpeed * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    cycleTime_ += dt;
    // Carries fractions of a particle between steps: a rate of 10 with dt 0.016 adds 0.16, so the
    // seventh step reaches 1.12, emits one and keeps 0.12.
    emitDebt_ += emissionRate * dt;
    int whole = int(emitDebt_);
    if (whole > 0) {
        emitDebt_ -= float(whole);
        Emit(whole);
    }
    if (cycleTime_ >= duration) {
        if (loop) {
            // Keeps the overshoot so that loops do not drift: duration 2 at time 2.01 restarts at
            // 0.01. The floor avoids fmod by zero, and a step spanning several cycles still fires
            // one burst.
            cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
            if (burstCount > 0) Emit(burstCount);
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Render(RenderContext& context) {
    const Sprite* s = sprite.Get();
    if (!s || particles_.empty()) return;
    const View& view = context.view();
    Vector2 natural = s->pixelSize();
    float longest = std::max(natural.x, natural.y);
    // One raster at the largest size a particle reaches, scaled down for the others: sizes change
    // every frame and a raster per size would be made and dropped constantly.
    float largest = std::max(startSize, endSize) * view.pixelsPerUnit / longest;
    Vector2 rasterSize = natural * largest;
    auto texture =
        context.textures().Get(*s, int(std::lround(rasterSize.x)), int(std::lround(rasterSize.y)));
    if (!texture) return;
    for (const Particle& p : particles_) {
        // Advance has removed particles that reached their lifetime, so this stays below 1.
        float t = p.age / p.lifetime;
        float k = mathf::Lerp(startSize, endSize, t) * view.pixelsPerUnit / longest;
        Color c = Color::Lerp(startColor, endColor, t);
        context.DrawTexture(*texture, view.WorldToPixel(p.position), natural * k, p.rotation, false,
                            false, c);
    }
}

// Running state such as particles_, cycleTime_ and emitDebt_ is not registered, only settings.
WH_REGISTER_COMPONENT(ParticleSystem, f) {
    f.Field("sprite", &ParticleSystem::sprite);
    f.Field("duration", &ParticleSystem::duration);
    f.Field("loop", &ParticleSystem::loop);
    f.Field("playOnAwake", &ParticleSystem::playOnAwake);
    f.Field("emissionRate", &ParticleSystem::emissionRate);
    f.Field("burstCount", &ParticleSystem::burstCount);
    f.Field("maxParticles", &ParticleSystem::maxParticles);
    f.Field("startLifetime", &ParticleSystem::startLifetime);
    f.Field("startSpeed", &ParticleSystem::startSpeed);
    f.Field("speedVariation", &ParticleSystem::speedVariation);
    f.Field("startSize", &ParticleSystem::startSize);
    f.Field("endSize", &ParticleSystem::endSize);
    f.Field("startColor", &ParticleSystem::startColor);
    f.Field("endColor", &ParticleSystem::endColor);
    f.Field("direction", &ParticleSystem::direction);
    f.Field("spreadAngle", &ParticleSystem::spreadAngle);
    f.Field("shapeRadius", &ParticleSystem::shapeRadius);
    f.Field("gravity", &ParticleSystem::gravity);
    f.Field("rotationSpeed", &ParticleSystem::rotationSpeed);
    f.Field("sortingLayer", &ParticleSystem::sortingLayer);
    f.Field("sortingOrder", &ParticleSystem::sortingOrder);
    f.Field("seed", &ParticleSystem::seed);
}

}  // namespace engine
