/*
 * Passes shots through a queue to one worker thread. The mutex guards the queue and the flags, and
 * one condition variable serves both directions: the worker waits on it for jobs, finish() for the
 * work to run out.
 */
#include "host/ShotWriter.h"

#include <sys/resource.h>
#include <unistd.h>

namespace salon_host {

ShotWriter::~ShotWriter() {
    finish();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ShotWriter::write(ShotFile shot) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(shot));
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

bool ShotWriter::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The worker pops a shot before saving it, so an empty queue alone could leave one half
    // written; busy_ covers it.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    return !failed_;
}

void ShotWriter::work() {
    // Shots are for people to look at later: the game's own threads (picture
    // decoding among them) come first when the machine is busy.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Stopping ends the loop only once the queue is empty.
        if (jobs_.empty()) return;
        ShotFile shot = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        const bool ok = shot.save();
        lock.lock();
        busy_ = false;
        // Stays set, so each later finish() returns false too.
        if (!ok) failed_ = true;
        changed_.notify_all();
    }
}

}  // namespace salon_host
