/*
 * Runs queued jobs on a few threads, while a thread that needs a result can run the job itself.
 * The queue is guarded by a mutex, but who runs a job is settled by its atomic state: worker and
 * finish() both call claim(), and one wins.
 */
#include "engine/io/WorkerPool.h"

#include <algorithm>
#include <utility>

#include "engine/io/LoadWork.h"

namespace stage {

namespace {

// The main thread decodes too, whenever it needs a picture no worker has
// reached, and the GL driver keeps threads of its own busy drawing: a few
// workers are enough, and one leaves a two-core machine its main thread.
size_t workerCount() {
    // Signed, because hardware_concurrency() may return 0: -1 clamps to 1 worker, while 8 cores
    // give 3.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return static_cast<size_t>(std::clamp(cores - 1, 1, 3));
}

}  // namespace

bool WorkerPool::Job::claim() {
    int expected = kWaiting;
    return state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel);
}

void WorkerPool::Job::complete() {
    // Release pairs with the acquire loads in finish(), so a thread that sees kDone also sees what
    // run() wrote.
    state_.store(kDone, std::memory_order_release);
    state_.notify_all();
}

void WorkerPool::Job::finish() {
    if (claim()) {
        LoadWork::countRanHere();
        run();
        complete();
        return;
    }
    if (state_.load(std::memory_order_acquire) == kRunning) LoadWork::countWaitedFor();
    for (int s = state_.load(std::memory_order_acquire); s == kRunning;
         s = state_.load(std::memory_order_acquire))
        state_.wait(kRunning, std::memory_order_acquire);
}

// Works only on a waiting job; a running one carries on. The cancelled job stays queued until a
// worker takes it and its claim() fails.
void WorkerPool::Job::cancel() {
    int expected = kWaiting;
    state_.compare_exchange_strong(expected, kCancelled, std::memory_order_acq_rel);
}

WorkerPool::WorkerPool() {
    const size_t n = workerCount();
    threads_.reserve(n);
    for (size_t i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a worker about to sleep cannot miss it. Jobs still queued are
        // not run.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::submit(std::shared_ptr<Job> job) {
    if (!job) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so other workers can take jobs meanwhile. The claim fails if
        // finish() or cancel() came first.
        if (job->claim()) {
            job->run();
            job->complete();
        }
    }
}

}  // namespace stage
