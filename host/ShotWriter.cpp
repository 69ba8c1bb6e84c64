/*
 * Queues frames under one mutex and encodes them on a single worker thread. write() appends a job,
 * work() takes jobs in order and calls save() outside the lock, and finish() waits for an empty
 * queue and an idle worker. One condition variable serves both directions, so each waiter tests
 * its own condition on waking.
 */
#include "host/ShotWriter.h"

#include <sys/resource.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/io/Image.h"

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

void ShotWriter::write(std::vector<unsigned char>&& rgba, int width, int height,
                       std::vector<std::string> paths) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({std::move(rgba), width, height, std::move(paths)});
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    changed_.notify_all();
}

void ShotWriter::write(const stage::Image& frame, std::vector<std::string> paths) {
    std::vector<unsigned char> rgba(frame.getData(), frame.getData() + frame.getDataLen());
    write(std::move(rgba), frame.getWidth(), frame.getHeight(), std::move(paths));
}

bool ShotWriter::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // busy_ covers a job already taken off the queue but not yet saved. With an empty queue alone
    // as the test, finish() could return while the last file is still being written.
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
        // A stop ends the loop only when the queue is empty, so jobs still waiting are saved
        // first.
        if (jobs_.empty()) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        const bool ok = save(job);
        lock.lock();
        busy_ = false;
        // Never reset: after one failed path, later calls of finish() return false too.
        if (!ok) failed_ = true;
        changed_.notify_all();
    }
}

bool ShotWriter::save(Job& job) {
    // On the stack, never autoreleased: the pools belong to the main thread.
    stage::Image img;
    const bool made = img.initWithRawData(std::move(job.rgba), job.width, job.height, false);
    img.setHasAlpha(false);
    bool ok = true;
    for (const std::string& path : job.paths) {
        if (made && img.saveToFile(path, stage::Image::screenshotOptions())) {
            stage::log("salon: screenshot %s", path.c_str());
        } else {
            stage::log("salon: cannot write screenshot %s", path.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace salon_host
