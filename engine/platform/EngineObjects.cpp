#include "engine/platform/EngineObjects.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Singleton.h"
#include "engine/core/NotificationCenter.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace stage {

EngineObjects::EngineObjects(Settings settings) {
    openInstances();
    // What each is built on comes before it, so the reverse order ends the
    // users first: the store before the files it writes through, the
    // Director (whose scenes may reach any of them) before all.
    Clock::getInstance()->setMode(settings.clock);
    FileUtils* files = FileUtils::getInstance();
    if (!settings.resourceRoot.empty()) files->setResourceRoot(settings.resourceRoot);
    if (!settings.writablePath.empty()) files->setWritablePath(settings.writablePath);
    UserDefault::getInstance();
    WorkerPool::getInstance();
    NotificationCenter::getInstance();
    AudioEngine* audio = AudioEngine::getInstance();
    if (settings.audio) audio->replaceBackend(std::move(settings.audio));
    if (settings.graphics) {
        GLRenderer::getInstance();
        GLProgramCache::getInstance();
        TextureCache::getInstance();
        FontRasterizer::getInstance();
    }
    ArmatureDataManager::getInstance();
    Director::getInstance();
}

EngineObjects::~EngineObjects() {
    end();
}

void EngineObjects::end() {
    if (ended_) return;
    ended_ = true;
    endAllInstances();
}

}  // namespace stage
