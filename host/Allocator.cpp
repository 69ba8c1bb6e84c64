#include "host/Allocator.h"

#include <malloc.h>

namespace salon_host {

void tuneAllocator() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapOwnBlocksFrom));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeepFreeAtHeapEnd));
#endif
}

void trimAllocator() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

size_t mappedBlockBytes() {
#if defined(__GLIBC__)
    return mallinfo2().hblkhd;
#else
    return 0;
#endif
}

AllocatorFigures allocatorFigures() {
    AllocatorFigures f;
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    f.usedBytes = m.uordblks;
    f.freeBytes = m.fordblks;
    f.mappedBytes = m.hblkhd;
#endif
    return f;
}

}  // namespace salon_host
