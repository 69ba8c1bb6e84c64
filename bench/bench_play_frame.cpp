// The engine's CPU share of a busy frame of free play: the princess with
// make-up and a dress, thirty headdresses, the shelf with the skin panel open
// and the celebration's particles, stepped by the Director (scheduler,
// actions, the tree walk, transforms, quads and batching) with GL left out.
#include <memory>

#include "bench/bench_gl.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/model/ModelSprite.h"
#include "game/play/CorePlayView.h"
#include "game/sound/SoundTemplate.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolsScrollView.h"

namespace {

using namespace stage;

constexpr float kFrame = 1.0f / 60;

void BM_BusyPlayFrame(benchmark::State& state) {
    if (!benchgl::view()) return state.SkipWithError("no EGL context");
    benchgl::setUpDirector();
    Clock::getInstance()->setMode(Clock::Mode::Virtual);
    AudioEngine::getInstance()->replaceBackend(std::make_unique<RecordingAudioBackend>());
    SoundTemplate::InitData();
    FileUtils::getInstance()->setSearchPaths({"image", "cols", "datalist", "fonts", "particles"});
    Director* director = Director::getInstance();
    director->setRenderer(GLRenderer::getInstance());
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    auto* view = new CorePlayView(-1);
    if (!view->init()) return state.SkipWithError("the play view did not start");
    scene->addChild(view);
    view->release();
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            Clock::getInstance()->advance(kFrame);
            director->stepFrame(kFrame);
        }
    };
    run(2.5f);

    ModelSprite* model = view->getModel();
    model->refreshLipglossIdx(2);
    model->refreshEyebrowIdx(1);
    model->refreshEyeshadowIdx(3);
    model->refreshEyelashIdx(2);
    model->refreshRougeIdx(1);
    model->refreshClothesIdx(2);
    model->refreshNecklaceIdx(1);
    model->refreshEarringIdx(1);
    for (int i = 0; i < 30; ++i)
        model->addHeaddressIdx(
            i % 12, {120.0f + static_cast<float>(i * 7), 830.0f + static_cast<float>(i % 5) * 20});
    ToolsScrollView* shelf = view->getToolShelf();
    shelf->onToolIconClicked(shelf->icons().front());
    if (ParticleSystem* effect = ParticleSystem::create("done.plist")) {
        effect->setDuration(ParticleConfig::kDurationInfinity);  // emits for the whole run
        effect->setPosition(400, 600);
        view->addChild(effect, CorePlayView::kCelebrationZ);
    }
    run(1.5f);  // the panel is in and the particles are at full count

    benchgl::HoldingRenderer holding;
    director->setRenderer(&holding);
    for (auto _ : state) {
        Clock::getInstance()->advance(kFrame);
        director->stepFrame(kFrame);
    }
    state.counters["draws/frame"] = static_cast<double>(holding.getFrameDrawCount());
    state.counters["headdresses"] = static_cast<double>(model->getHeaddressArray()->count());
    director->setRenderer(nullptr);
    Director::destroyInstance();
    AutoreleasePool::current().clear();
}

BENCHMARK(BM_BusyPlayFrame)->Unit(benchmark::kMicrosecond)->Apply(benchgl::withSpread);

}  // namespace
