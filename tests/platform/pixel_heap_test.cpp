// Freed pixel buffers go back to the system, however big the ones freed before them were.
#include "platform/pixel_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
size_t MappedBytes() {
    return mallinfo2().hblkhd;
}

void* Touched(size_t bytes) {
    void* p = std::malloc(bytes);
    std::memset(p, 0x5a, bytes);
    return p;
}
#endif

}  // namespace

TEST(PixelHeap, ABufferFreedAfterABiggerOneIsStillHandedBack) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the C library's own allocator is not the one in use";
#else
    engine::ReturnFreedPixelBuffers();
    // A big raster dropped: left alone, glibc would carve every smaller one from its heaps
    // from now on, and keep their pages once they are freed.
    std::free(Touched(24u << 20));
    // Sizes well above the threshold: one right at it may still be cut from the free top of
    // the heap, which glibc keeps up to its trim threshold, depending on what ran before.
    for (size_t bytes : {size_t(8u << 20), size_t(1u << 20), 4 * engine::kPixelBufferBytes}) {
        SCOPED_TRACE(bytes);
        size_t before = MappedBytes();
        void* raster = Touched(bytes);
        EXPECT_GE(MappedBytes(), before + bytes) << "mapped on its own";
        std::free(raster);
        EXPECT_EQ(MappedBytes(), before) << "and handed back when freed";
    }
#endif
}
