// The tool shelf's cost to a player: one touch on the strip, which first drops
// every cached texture no node uses, and the worst frame while paging through
// all ten free-play pages and opening the panel of every list tool on them
// (the panel pictures are decoded and uploaded again after each release). A
// frame here is the touch events that arrive before it plus one Director step
// drawn with the GL renderer and finished.
#include <algorithm>
#include <memory>

#include "bench/bench_gl.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/sound/SoundTemplate.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolsScrollView.h"

namespace {

using namespace stage;

constexpr float kFrame = 1.0f / 60;

// The free-play shelf on a running scene, past its intro.
struct ShelfScene {
    ShelfScene() {
        benchgl::setUpDirector();
        Clock::getInstance()->setMode(Clock::Mode::Virtual);
        AudioEngine::getInstance()->replaceBackend(std::make_unique<RecordingAudioBackend>());
        SoundTemplate::InitData();
        FileUtils::getInstance()->setSearchPaths({"image", "cols", "datalist", "particles"});
        director = Director::getInstance();
        director->setRenderer(GLRenderer::getInstance());
        scene = Scene::create();
        director->runWithScene(scene);
        shelf = ToolsScrollView::create();
        shelf->setupWithMode(ToolsScrollModeFree);
        scene->addChild(shelf, 66);
        steps(1.1f);
    }
    ~ShelfScene() {
        director->setRenderer(nullptr);
        Director::destroyInstance();
        AutoreleasePool::current().clear();
    }
    // One frame, timed on the main thread's CPU clock together with the
    // touch events handed in before it.
    template <class Touches>
    double frame(Touches&& touches) {
        const double c0 = benchgl::threadCpuMs();
        touches();
        Clock::getInstance()->advance(kFrame);
        director->stepFrame(kFrame);
        glFinish();
        return benchgl::threadCpuMs() - c0;
    }
    double steps(float seconds) {
        double worst = 0;
        for (float t = 0; t < seconds; t += kFrame) worst = std::max(worst, frame([] {}));
        return worst;
    }
    TouchDispatcher* touches() const { return director->getTouchDispatcher(); }
    Point onScreen(ToolIconSprite* icon) const {
        return shelf->getPageContainer()->convertToWorldSpace(icon->getHomePos());
    }

    Director* director = nullptr;
    Scene* scene = nullptr;
    ToolsScrollView* shelf = nullptr;
};

void BM_ShelfTouchWithTextureRelease(benchmark::State& state) {
    if (!benchgl::view()) return state.SkipWithError("no EGL context");
    ShelfScene s;
    TextureCache* cache = TextureCache::getInstance();
    const Point strip{600, 12};  // on the strip, clear of every icon
    benchgl::Stopwatch watch;
    for (auto _ : state) {
        // What browsing a list leaves behind: pictures no node shows any more.
        for (int i = 0; i < 7; ++i) cache->addImage("tdv_icon_12_" + std::to_string(i) + ".png");
        glFinish();
        const double before = watch.wall;
        watch.time([&] {
            s.touches()->touchesBegan(1, strip);
            s.touches()->touchesEnded(1, strip);
            glFinish();
        });
        state.SetIterationTime((watch.wall - before) / 1e3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu us"] = watch.cpu * 1e3 / n;
    state.counters["cached after"] = static_cast<double>(cache->size());
}
BENCHMARK(BM_ShelfTouchWithTextureRelease)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->MinTime(0.5)
    ->Apply(benchgl::withSpread);

void BM_ShelfWorstFramePagingAndOpeningEveryPanel(benchmark::State& state) {
    if (!benchgl::view()) return state.SkipWithError("no EGL context");
    ShelfScene s;
    double worstOfAll = 0;
    for (auto _ : state) {
        double worst = 0;
        for (int page = 1; page <= s.shelf->getPageCount(); ++page) {
            for (ToolIconSprite* icon : s.shelf->icons()) {
                const Point at = s.onScreen(icon);
                if (icon->isDragAble() || icon->getToolType() == ToolsTypeCamera) continue;
                if (at.x < 0 || at.x > benchgl::kW) continue;  // not on this page
                worst = std::max(worst, s.frame([&] { s.touches()->touchesBegan(1, at); }));
                worst = std::max(worst, s.frame([&] { s.touches()->touchesEnded(1, at); }));
                worst = std::max(worst, s.steps(1.2f));  // slides in, rolls its list
            }
            const Point from{560, 12}, to{200, 12};
            worst = std::max(worst, s.frame([&] {
                s.touches()->touchesBegan(1, from);
                s.touches()->touchesMoved(1, to);
                s.touches()->touchesEnded(1, to);
            }));
            worst = std::max(worst, s.steps(0.3f));
        }
        // Back to the first page for the next round.
        while (s.shelf->getCurPage() > 1) {
            s.frame([&] {
                s.touches()->touchesBegan(1, {200, 12});
                s.touches()->touchesMoved(1, {560, 12});
                s.touches()->touchesEnded(1, {560, 12});
            });
            s.steps(0.2f);
        }
        state.SetIterationTime(worst / 1e3);
        worstOfAll = std::max(worstOfAll, worst);
    }
    state.counters["worst frame ms"] = worstOfAll;
}
BENCHMARK(BM_ShelfWorstFramePagingAndOpeningEveryPanel)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Apply(benchgl::withSpread);

}  // namespace
