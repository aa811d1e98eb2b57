#include "platform/pixel_heap.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnFreedPixelBuffers() {
    static std::once_flag once;
    std::call_once(once, [] {
#if defined(__GLIBC__)
        // glibc raises its mapping threshold to the size of each mapped block freed, up to
        // 32 MiB, so after the first big raster is dropped every later one is carved from the
        // heaps instead. Rasters are made on the worker threads (each with a heap of its own)
        // and freed on the main thread, textures come and go with the cache's budget, and the
        // sizes are all different: the heaps fill with holes no later buffer fits, never given
        // back, and the process grew by more than the whole texture budget over a play-through.
        // A fixed threshold keeps every pixel buffer in a mapping of its own, returned on free.
        mallopt(M_MMAP_THRESHOLD, int(kPixelBufferBytes));
#endif
    });
}

}  // namespace engine
