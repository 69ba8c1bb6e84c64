#include "game/ui/CurtainPicture.h"

#include "engine/core/Scheduler.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

constexpr const char* kTickKey = "CurtainPicture::upload";

}  // namespace

// The Director (and its scheduler) is ended before this: nothing to unschedule.
CurtainPicture::~CurtainPicture() = default;

bool CurtainPicture::keep() {
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    // The cache may have been emptied behind us; the texture it holds now is the one drawn.
    stage::Texture2D* cached = cache->textureForKey(kFile);
    if (!cached) cached = cache->addImage(kFile);
    texture_ = stage::RefPtr<stage::Texture2D>(cached);
    return cached != nullptr;
}

void CurtainPicture::prepare() {
    if (!keep() || texture_->isLoaded() || uploading_) return;
    uploading_ = true;
    stage::Director::getInstance()->getScheduler()->schedule([this](float) { uploadWhenDecoded(); },
                                                             this, kTickKey, 0,
                                                             stage::Scheduler::kRepeatForever, 0);
}

void CurtainPicture::uploadWhenDecoded() {
    // Without worker threads nothing decodes meanwhile: it is decoded here, in
    // a frame of the screen before rather than in the curtain's first.
    const bool decodeHere = stage::WorkerPool::getInstance()->getThreadCount() == 0;
    if (texture_ && !texture_->isLoaded() && texture_->uploadIfDecoded(decodeHere) == 0) return;
    uploading_ = false;
    stage::Director::getInstance()->getScheduler()->unschedule(this, kTickKey);
}
