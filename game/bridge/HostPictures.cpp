/*
 * Queues each picture write with its callback and the frame it began on, then lets a per-frame
 * tick deliver them in order. The tick runs only while writes are queued.
 */
#include "game/bridge/HostPictures.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/io/Image.h"
#include "engine/io/PictureWriteJob.h"
#include "engine/io/WorkerPool.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kTickKey = "HostPictures::handDue";

}  // namespace

HostPictures::~HostPictures() {
    // A job still running is waited for here; its callback is dropped.
    for (Write& w : writes_) w.job->finish();
}

bool HostPictures::start(const stage::Image& pixels, const std::string& path, Ready ready) {
    // On this refusal nothing is queued and `ready` is never called.
    if (path.empty() || pixels.getDataLen() == 0) return false;
    stage::Director* d = stage::Director::getInstance();
    auto job = std::make_shared<stage::PictureWriteJob>(pixels, path);
    writes_.push_back({job, std::move(ready), d->getTotalFrames()});
    // Without worker threads the job runs where it is filed.
    stage::WorkerPool::getInstance()->submit(job);
    d->getScheduler()->schedule([this](float) { handDue(); }, this, kTickKey, 0,
                                stage::Scheduler::kRepeatForever, 0);
    return true;
}

void HostPictures::handDue() {
    stage::Director* d = stage::Director::getInstance();
    // A write begun on frame 100 is due from frame 101, even if its job finished earlier.
    const unsigned long now = d->getTotalFrames();
    // Oldest first, so the host hears of them in the order they were asked for.
    while (!writes_.empty() && writes_.front().frame < now) {
        // Taken off the queue before the callback runs, so a callback may call start() and grow
        // the vector without disturbing this entry.
        Write w = std::move(writes_.front());
        writes_.erase(writes_.begin());
        w.job->finish();
        if (!w.job->succeeded()) {
            stage::log("HostPictures: could not write %s; the host is not told of it",
                       w.job->getPath().c_str());
            continue;
        }
        if (w.ready) w.ready(w.job->getPath());
    }
    if (writes_.empty()) d->getScheduler()->unschedule(this, kTickKey);
}
