/*
 * Keeps process-wide counters of loading work that several threads may add to, and hands them over
 * as one struct that also restarts them.
 */
#include "engine/io/LoadWork.h"

#include <atomic>

namespace stage {

namespace {

// Relaxed: the figures are read once a frame and need no order with anything else.
std::atomic<int64_t> gFilesRead{0};
std::atomic<int64_t> gRanHere{0};
std::atomic<int64_t> gWaitedFor{0};
std::atomic<int64_t> gUploads{0};
std::atomic<int64_t> gUploadedTexels{0};

}  // namespace

void LoadWork::countFileRead() {
    gFilesRead.fetch_add(1, std::memory_order_relaxed);
}

void LoadWork::countRanHere() {
    gRanHere.fetch_add(1, std::memory_order_relaxed);
}

void LoadWork::countWaitedFor() {
    gWaitedFor.fetch_add(1, std::memory_order_relaxed);
}

void LoadWork::countUpload(int64_t texels) {
    gUploads.fetch_add(1, std::memory_order_relaxed);
    gUploadedTexels.fetch_add(texels, std::memory_order_relaxed);
}

// Each exchange reads and zeroes in one step, so an increment made meanwhile falls into this
// result or the next and is not lost. The five together are no snapshot: an upload counted during
// the call may have its texels here and its count in the next result.
LoadWork LoadWork::take() {
    LoadWork w;
    w.filesRead = gFilesRead.exchange(0, std::memory_order_relaxed);
    w.ranHere = gRanHere.exchange(0, std::memory_order_relaxed);
    w.waitedFor = gWaitedFor.exchange(0, std::memory_order_relaxed);
    w.uploads = gUploads.exchange(0, std::memory_order_relaxed);
    w.uploadedTexels = gUploadedTexels.exchange(0, std::memory_order_relaxed);
    return w;
}

}  // namespace stage
