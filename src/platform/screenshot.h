// Pictures of the current frame: drawn by SDL's software renderer into a surface of any size,
// so it needs no display (headless runs, tests, benchmarks).
#pragma once

#include <string>

struct SDL_Surface;

namespace engine {

class World;

namespace Screenshot {
// The frame of `world` at width x height pixels (engine::Screen is that size while drawing).
// nullptr, logged, on failure. The caller frees the surface.
SDL_Surface* RenderToSurface(World& world, int width, int height);
// The same frame saved as a PNG file; false, logged, on failure.
bool SavePng(World& world, const std::string& file, int width, int height);
}  // namespace Screenshot

}  // namespace engine
