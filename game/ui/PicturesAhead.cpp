#include "game/ui/PicturesAhead.h"

#include <algorithm>

#include "engine/io/WorkerPool.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

PicturesAhead* PicturesAhead::create(std::vector<std::string> files) {
    auto* ahead = new PicturesAhead();
    ahead->files_ = std::move(files);
    ahead->autorelease();
    return ahead;
}

void PicturesAhead::onEnter() {
    Node::onEnter();
    if (!isDone()) scheduleUpdate();
}

void PicturesAhead::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void PicturesAhead::update(float) {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // Without worker threads nothing decodes meanwhile: each is decoded
    // here, one a frame within the budget, rather than in the tap's frame.
    const bool decodeHere = stage::WorkerPool::getInstance()->getThreadCount() == 0;
    int64_t done = 0;
    for (auto it = uploading_.begin(); it != uploading_.end() && done < kTexelsPerFrame;) {
        stage::Texture2D* t = *it;
        if (!t->isLoaded()) done += t->uploadIfDecoded(decodeHere);
        it = t->isLoaded() ? uploading_.erase(it) : it + 1;
    }
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    for (int n = 0; n < kFilesPerFrame && asked_ < files_.size(); ++n) {
        // A missing picture is logged by the cache now, and again by the dialog.
        stage::Texture2D* t = cache->addImage(files_[asked_++]);
        if (!t) continue;
        held_.emplace_back(t);
        if (!t->isLoaded()) uploading_.push_back(t);
    }
    if (isDone()) unscheduleUpdate();
}
