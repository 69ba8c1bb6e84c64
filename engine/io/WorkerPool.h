#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Singleton.h"

namespace stage {

// A few threads that take heavy work (decoding picture files) off the main
// thread, so that it overlaps what the frame does next instead of adding to
// it. A job is shared between the pool's queue and whoever will need its
// result; it runs exactly once, on a worker or, when its result is needed
// before any worker took it, on the thread that needs it. The pool is ended
// with the other process-wide objects: its threads finish the job in hand and
// stop, and what is still queued runs where it is finished, so no job is lost.
class WorkerPool : public Singleton<WorkerPool> {
public:
    class Job {
    public:
        Job() = default;
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        virtual ~Job() = default;

        // Runs the job on this thread unless a thread has it already, and
        // returns once it is done. Its results may be read from then on.
        void finish();
        // Drops a job no thread has started; one that runs is let finish.
        // Either way it is never run afterwards.
        void cancel();
        bool isDone() const { return state_.load(std::memory_order_acquire) == kDone; }

    protected:
        // The work itself. It touches nothing but the job's own members.
        virtual void run() = 0;

    private:
        friend class WorkerPool;
        enum : int { kWaiting, kRunning, kDone, kCancelled };
        bool claim();
        void complete();

        std::atomic<int> state_{kWaiting};
    };

    // Queues the job for the next free worker.
    void submit(std::shared_ptr<Job> job);
    size_t getThreadCount() const { return threads_.size(); }

private:
    friend class Singleton<WorkerPool>;
    WorkerPool();
    ~WorkerPool();
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace stage
