/*
 * Serves the draws from one generator made on first use. No lock guards it, so calls must stay on
 * one thread.
 */
#include "core/rand_number.h"

#include <memory>
#include <random>

#include "platform/world.h"

namespace RandNumber {

namespace {
std::unique_ptr<std::mt19937>& Generator() {
    // Null means not seeded yet, which lets Seed run before the first draw.
    static std::unique_ptr<std::mt19937> rand;
    return rand;
}

uint32_t ClockSeed() {
    // Without a world the seed is 0, so the sequence repeats.
    int64_t ticks = engine::World::HasCurrent() ? engine::World::Current().clock().LocalNow().ticks : 0;
    return uint32_t(uint64_t(ticks) & 0xFFFFFFFFu);
}

std::mt19937& Rand() {
    auto& g = Generator();
    if (!g) g = std::make_unique<std::mt19937>(ClockSeed());
    return *g;
}

// u in [0, 1) from 24 random bits, so float rounding can never reach 1.
float Unit() { return float(Rand()() >> 8) * (1.0f / 16777216.0f); }
}  // namespace

int Random(int inclusiveMin, int exclusiveMax) {
    // The distribution needs min <= max; this check also keeps the subtraction below from
    // overflowing.
    if (exclusiveMax <= inclusiveMin) return inclusiveMin;
    std::uniform_int_distribution<int> d(inclusiveMin, exclusiveMax - 1);
    return d(Rand());
}

float Random(float inclusiveMin, float inclusiveMax) {
    return inclusiveMin + Unit() * (inclusiveMax - inclusiveMin);
}

float Random01() { return Random(0.0f, 1.0f); }

void ResetRandom() { Generator() = std::make_unique<std::mt19937>(ClockSeed()); }

void Seed(uint32_t seed) { Generator() = std::make_unique<std::mt19937>(seed); }

}  // namespace RandNumber
