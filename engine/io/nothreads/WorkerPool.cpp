#include "engine/io/WorkerPool.h"

namespace stage {

// Without threads the pool has no workers: a job handed over waits until its
// result is needed and runs then, on the thread that needs it (a picture
// loaded but never drawn is never decoded).

bool WorkerPool::Job::claim() {
    int expected = kWaiting;
    return state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel);
}

void WorkerPool::Job::complete() {
    state_.store(kDone, std::memory_order_release);
}

void WorkerPool::Job::finish() {
    if (claim()) {
        run();
        complete();
    }
}

void WorkerPool::Job::cancel() {
    int expected = kWaiting;
    state_.compare_exchange_strong(expected, kCancelled, std::memory_order_acq_rel);
}

WorkerPool::WorkerPool() = default;

WorkerPool::~WorkerPool() = default;

void WorkerPool::submit(std::shared_ptr<Job>) {}

void WorkerPool::work() {}

}  // namespace stage
