#include "host/Allocator.h"

#include <algorithm>
#include <atomic>

#include <malloc.h>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define SALON_WARM_HEAP 1
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <thread>
#endif

namespace salon_host {

namespace {

bool gWarmStart = false;
std::atomic<bool> gWarmed{false};

}  // namespace

void shareOneHeap() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void tuneAllocator() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapOwnBlocksFrom));
    if (!gWarmStart) mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeepFreeAtHeapEnd));
#endif
}

void warmHeapForStart(size_t frameBytes) {
#ifdef SALON_WARM_HEAP
    // On a machine of two or three cores the helper would take the driver's.
    if (gWarmStart || std::thread::hardware_concurrency() < 4) return;
    const size_t bytes = std::min(kWarmHeapBesidesFrames + 2 * frameBytes, kWarmHeapAtMost);
    // Taken from the heap's end and given straight back, the block leaves an
    // end that large. Until the start is over the heap never gives its end
    // back, so the pages stay while the helper walks them.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes + kMapOwnBlocksFrom));
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    void* block = std::malloc(bytes);
    if (!block) return;
    constexpr uintptr_t kPage = 4096;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kPage - 1);
    std::free(block);
    gWarmStart = true;
    // The main thread may already be cutting blocks from that end, so the
    // helper changes no byte: an atomic or-with-zero on one byte of each page
    // writes it (the fault makes the page the process's own) and leaves it as
    // it was, whatever the other thread stores there. A page fault takes no
    // lock of the whole address space, so the driver's loading goes on beside
    // it (the kernel's own populate call held that lock and stalled it).
    std::thread([from, to] {
        for (uintptr_t page = from; page < to; page += kPage)
            __atomic_fetch_or(reinterpret_cast<unsigned char*>(page), 0, __ATOMIC_RELAXED);
        gWarmed = true;
    }).detach();
#else
    (void)frameBytes;
#endif
}

bool heapWarmed() {
    return gWarmed;
}

void endWarmStart() {
    if (!gWarmStart) return;
#ifdef SALON_WARM_HEAP
    // Done long before the first frame; the end it walks is given back next.
    while (!gWarmed) std::this_thread::yield();
#endif
    gWarmStart = false;
    tuneAllocator();
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // What is left of the warmed end goes back now, so that the pictures that
    // follow are mapped on their own again rather than cut from it.
    malloc_trim(kKeepFreeAtHeapEnd);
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
