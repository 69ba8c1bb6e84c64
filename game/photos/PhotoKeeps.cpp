#include "game/photos/PhotoKeeps.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/io/Image.h"
#include "engine/io/PictureWriteJob.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "game/bridge/JNICommon.h"
#include "game/photos/PhotosLocationHander.h"

namespace {

constexpr const char* kTickKey = "PhotoKeeps::fileDue";

struct Write {
    std::shared_ptr<stage::PictureWriteJob> job;
    int n = 0;
    unsigned long frame = 0;  // the frame that began it
};

std::vector<Write>& writes() {
    static std::vector<Write> list;
    return list;
}

// Set while writes are being filed: filing reads the store, which must not
// wait for the very writes it is filing.
bool s_filing = false;

void* tickTarget() {
    return &writes();
}

void stopTicking() {
    stage::Director::getInstance()->getScheduler()->unschedule(tickTarget(), kTickKey);
}

void file(Write& w) {
    w.job->finish();
    const std::string& path = w.job->getPath();
    if (!w.job->succeeded()) {
        stage::log("ShareMenu: could not write %s; the picture is not kept", path.c_str());
        return;
    }
    // A reused number names a new picture now: the old one must not be shown from the cache.
    stage::TextureCache::getInstance()->removeTextureForKey(path);
    if (PhotosLocationHander::addWaitIdx(w.n)) JNICommon::saveToAppSucess();
}

// Files the writes `due` picks, oldest first, so the store keeps their order.
template <typename Due>
void fileWhere(Due due) {
    std::vector<Write>& list = writes();
    if (s_filing || list.empty()) return;
    s_filing = true;
    while (!list.empty() && due(list.front())) {
        Write w = std::move(list.front());
        list.erase(list.begin());
        file(w);
    }
    s_filing = false;
    if (list.empty()) stopTicking();
}

}  // namespace

bool PhotoKeeps::start(const stage::Image& pixels, int n) {
    const std::string path = PhotosLocationHander::getPhotoNameWithAbleIdx(n);
    if (path.empty() || pixels.getDataLen() == 0) return false;
    stage::Director* d = stage::Director::getInstance();
    auto job = std::make_shared<stage::PictureWriteJob>(pixels, path);
    writes().push_back({job, n, d->getTotalFrames()});
    // Without worker threads the job runs where it is filed.
    stage::WorkerPool::getInstance()->submit(job);
    d->getScheduler()->schedule([](float) { fileDue(); }, tickTarget(), kTickKey, 0,
                                stage::Scheduler::kRepeatForever, 0);
    return true;
}

void PhotoKeeps::fileDue() {
    const unsigned long now = stage::Director::getInstance()->getTotalFrames();
    fileWhere([now](const Write& w) { return w.frame < now; });
}

void PhotoKeeps::finishAll() {
    fileWhere([](const Write&) { return true; });
}

bool PhotoKeeps::isWriting() {
    return !writes().empty();
}
