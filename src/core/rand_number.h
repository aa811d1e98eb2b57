// The game's one shared pseudo-random generator, seeded from the local clock on first use.
#pragma once

#include <cstdint>

namespace RandNumber {

// inclusiveMin <= n < exclusiveMax; an empty range gives inclusiveMin.
int Random(int inclusiveMin, int exclusiveMax);
// inclusiveMin + u * (inclusiveMax - inclusiveMin), u uniform in [0, 1).
float Random(float inclusiveMin, float inclusiveMax);
float Random01();
// A new generator, seeded as on first use.
void ResetRandom();
// A new generator with a chosen seed (tests and the autoplay bot).
void Seed(uint32_t seed);

}  // namespace RandNumber
