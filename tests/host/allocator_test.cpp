// Large buffers go back to the system when freed, however large a block was
// freed before them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "host/Allocator.h"

using salon_host::kMapOwnBlocksFrom;
using salon_host::mappedBlockBytes;

namespace {

// Allocates, touches and frees a block; the mapped bytes while it lived.
size_t mappedWhileHeld(size_t size) {
    const size_t before = mappedBlockBytes();
    // Through a volatile pointer, so the compiler keeps the allocation.
    void* volatile p = std::malloc(size);
    std::memset(p, 1, size);
    const size_t held = mappedBlockBytes() - before;
    std::free(p);
    EXPECT_LE(mappedBlockBytes(), before) << "a freed block of " << size << " stays mapped";
    return held;
}

}  // namespace

TEST(Allocator, PictureSizedBuffersAreMappedOnTheirOwn) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator maps as it likes";
#else
    salon_host::tuneAllocator();
    // A 768x1152 frame's pixels, freed: left to itself the C library would
    // now keep every block up to this size in the main heap.
    const size_t frame = 768 * 1152 * 4;
    EXPECT_GE(mappedWhileHeld(frame), frame);
    const size_t sizes[] = {kMapOwnBlocksFrom, 192 * 288 * 4, 1024 * 1024, frame};
    for (size_t size : sizes) EXPECT_GE(mappedWhileHeld(size), size) << size;
    // Small blocks stay in the heap, where they are cheap.
    EXPECT_EQ(mappedWhileHeld(kMapOwnBlocksFrom / 4), 0u);
#endif
}
