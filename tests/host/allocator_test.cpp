// Freed memory goes back to the system: large buffers at once, however large
// a block was freed before them, and free pages inside the heap when trimmed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

#include "host/Allocator.h"

using salon_host::kMapOwnBlocksFrom;
using salon_host::mappedBlockBytes;

namespace {

// Allocates, touches and frees a block; the mapped bytes while it lived.
[[maybe_unused]] size_t mappedWhileHeld(size_t size) {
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

namespace {

[[maybe_unused]] long minorFaults() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

}  // namespace

// The start's blocks are cut from a heap end another thread has already
// faulted in; once the start is over the heap gives its end back and large
// buffers are mapped on their own again.
TEST(Allocator, TheStartsBlocksLandOnPagesAlreadyIn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator maps as it likes";
#else
    if (std::thread::hardware_concurrency() < 4) GTEST_SKIP() << "not warmed on so few cores";
    const size_t frame = 768 * 1152 * 4;
    salon_host::warmHeapForStart(frame);
    for (int i = 0; i < 500 && !salon_host::heapWarmed(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(salon_host::heapWarmed()) << "the system cannot fault pages in ahead";
    const long before = minorFaults();
    void* volatile picture = std::malloc(frame);
    std::memset(picture, 1, frame);
    const long faults = minorFaults() - before;
    std::free(picture);
    // A fault for each of its 864 pages when fresh.
    EXPECT_LT(faults, 100);

    salon_host::endWarmStart();
    EXPECT_LE(mallinfo2().keepcost, salon_host::kKeepFreeAtHeapEnd + kMapOwnBlocksFrom);
    EXPECT_GE(mappedWhileHeld(frame), frame);
#endif
}

namespace {

[[maybe_unused]] long anonymousKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "RssAnon:", 8) == 0) kb = std::atol(line + 8);
    if (f) std::fclose(f);
    return kb;
}

}  // namespace

// Small blocks freed beneath one still in use leave free pages in the heap
// that it keeps unless trimmed.
TEST(Allocator, TrimmingGivesFreePagesInsideTheHeapBack) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
#else
    constexpr size_t kBlocks = 32 * 1024, kSize = 1024;  // 32 MB of small blocks
    std::vector<void*> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        void* p = std::malloc(kSize);
        std::memset(p, 1, kSize);
        blocks.push_back(p);
    }
    void* volatile top = std::malloc(kSize);  // holds the heap's end in place
    std::memset(top, 1, kSize);
    for (void* p : blocks) std::free(p);
    const long held = anonymousKb();
    salon_host::trimAllocator();
    const long after = anonymousKb();
    EXPECT_GT(held - after, 24 * 1024) << "held " << held << " kB, after trimming " << after;
    std::free(top);
#endif
}

namespace {

[[maybe_unused]] long threadPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

}  // namespace

// A thread that takes and frees the same megabytes of small blocks every
// frame (as the GL driver's does) finds them still in place the next time,
// instead of the pages having gone back and being faulted in again.
TEST(Allocator, BlocksFreedEachFrameStayForTheNext) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
#else
    salon_host::tuneAllocator();
    constexpr size_t kBlockSize = 64 * 1024;
    constexpr size_t kBlocks = salon_host::kKeepFreeAtHeapEnd / kBlockSize * 3 / 4;
    constexpr int kFrames = 10;
    long faultsAfterFirst = 0;
    std::thread driver([&] {
        std::vector<void*> blocks(kBlocks);
        for (int frame = 0; frame < kFrames; ++frame) {
            const long before = threadPageFaults();
            for (void*& p : blocks) {
                p = std::malloc(kBlockSize);
                std::memset(p, 1, kBlockSize);
            }
            for (void* p : blocks) std::free(p);
            if (frame > 0) faultsAfterFirst += threadPageFaults() - before;
        }
    });
    driver.join();
    // Given back each frame, every frame after the first would fault in all
    // of its pages again.
    const long pagesAFrame = static_cast<long>(kBlocks * kBlockSize / 4096);
    EXPECT_LT(faultsAfterFirst, pagesAFrame) << "a frame's blocks are " << pagesAFrame << " pages";
#endif
}

namespace {

// What the picture workers do: decode into blocks too small to be mapped on
// their own, all at once, and free them. Returns the anonymous memory the
// threads leave resident after the trim, in kB.
[[maybe_unused]] long residentAfterThreadsFree() {
    salon_host::tuneAllocator();
    constexpr int kThreads = 4;
    constexpr size_t kBlockSize = 32 * 1024;
    constexpr size_t kBlocks = 1536 * 1024 / kBlockSize;
    const long before = anonymousKb();
    // All hold their blocks at the same moment, so that each has a heap of its
    // own if the C library gives it one.
    std::latch holding(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&] {
            std::vector<void*> blocks(kBlocks);
            for (void*& p : blocks) {
                p = std::malloc(kBlockSize);
                std::memset(p, 1, kBlockSize);
            }
            holding.arrive_and_wait();
            for (void* p : blocks) std::free(p);
        });
    for (std::thread& w : workers) w.join();
    salon_host::trimAllocator();
    return anonymousKb() - before;
}

}  // namespace

// Blocks threads took and freed go back at the trim: no thread keeps a heap of
// its own whose free end stays resident.
TEST(Allocator, WhatThreadsFreedGoesBackAtTheTrim) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
#else
    // In a fresh process: threads of tests before this one hold heaps already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            salon_host::shareOneHeap();
            const long kept = residentAfterThreadsFree();
            std::fprintf(stderr, "kept %ld kB\n", kept);
            std::exit(kept < 1024 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "kept");
#endif
}
