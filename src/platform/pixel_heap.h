// How the C library keeps the memory of big pixel buffers (rasters, textures, the software
// renderer's scratch surfaces) once they are freed.
#pragma once

#include <cstddef>

namespace engine {

// Buffers from this size up are mapped on their own and handed back to the system when freed.
constexpr size_t kPixelBufferBytes = 128u << 10;

// Has buffers of kPixelBufferBytes or more mapped on their own from now on, for the whole
// process (once; later calls do nothing). A no-op where the C library has no such setting.
void ReturnFreedPixelBuffers();

}  // namespace engine
