#pragma once

#include <cstddef>

namespace salon_host {

// Blocks from this size up are mapped on their own and go back to the system
// when freed: the decoded pictures, the driver's texture storage and the
// frame read-backs. The C library's own threshold grows to the largest block
// freed so far, after which such buffers land in the main heap between small
// long-lived allocations, and the space they free there is never returned:
// resident memory then climbs for as long as one plays.
inline constexpr size_t kMapOwnBlocksFrom = 128 * 1024;

// A heap keeps up to this much free space at its end instead of giving it
// back the moment it is freed. The GL driver's thread takes and frees a few
// megabytes in blocks every frame; with the C library's 128 KiB it gave them
// back at the end of each frame and faulted them in again at the next, which
// took a sixth of the CPU time of a frame of 192x288. The main heap's end
// still goes back at each trim (trimAllocator), and with one heap for all
// threads (shareOneHeap) no other end stays. Twice this saved a little more
// CPU for more memory again.
inline constexpr size_t kKeepFreeAtHeapEnd = 2 * 1024 * 1024;

// Every thread allocates from the main heap. Left to itself the C library
// gives each thread a heap of its own (the picture workers, the GL driver's
// thread, fontconfig's), and the trim gives back only free pages inside a
// heap, never a thread heap's free end, which keeps up to kKeepFreeAtHeapEnd:
// after the first screens with many pictures those ends held 6-8 MB, resident
// on every screen from then on, so the same screen read 3 MB more an hour in
// than at its first showing. One heap's end goes back at each trim. Measured
// over a scripted quarter hour at 192x288: the same CPU time, half the page
// faults. Called first, before any thread starts.
void shareOneHeap();

// Fixes both thresholds (which also stops the first moving). Called once the
// GL driver has opened, before the game's pictures are decoded. While the
// start's warmed heap end is in use (warmHeapForStart) the heap keeps its end
// until endWarmStart.
void tuneAllocator();

// Before the first frame the main thread takes a dozen megabytes of fresh
// heap: the driver's context, the frame's storage and the first picture's
// texture. Faulting those pages in one by one cost about 6 ms of that thread
// before the first frame. This makes the main heap's free end that large
// (room for the frame and a picture as large, and the driver's own) and has
// another thread fault it in while the driver loads, so the blocks that
// follow land on pages already there.
// Called once, headless, right before the driver opens (after the driver's
// settings entered the environment: the helper is a thread).
void warmHeapForStart(size_t frameBytes);
inline constexpr size_t kWarmHeapBesidesFrames = 8 * 1024 * 1024;
inline constexpr size_t kWarmHeapAtMost = 64 * 1024 * 1024;
// Whether the other thread has faulted that end in.
bool heapWarmed();

// The start is over (the first frame is out): what is left of that end goes
// back, and the heap keeps and gives back its end as usual again.
void endWarmStart();

// Gives the free pages inside the heaps back to the system. Small blocks
// freed between long-lived ones leave whole free pages the heap would keep
// for ever; the host calls this once a game-minute (a millisecond or so).
void trimAllocator();
inline constexpr long kTrimEveryFrames = 3600;

// Bytes the allocator now holds in blocks mapped on their own.
size_t mappedBlockBytes();

// The allocator's heaps (all threads'): bytes in blocks in use, bytes free
// inside them, and bytes of blocks mapped on their own.
struct AllocatorFigures {
    size_t usedBytes = 0;
    size_t freeBytes = 0;
    size_t mappedBytes = 0;
};
AllocatorFigures allocatorFigures();

}  // namespace salon_host
