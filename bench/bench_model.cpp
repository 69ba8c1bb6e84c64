// The princess's costs: hair selection when no piece lies under the tool (every
// piece is tested), a pen stroke with the re-colouring of the hair it causes,
// and making a model with its pictures cached and from cold.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_gl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/model/HairSprite.h"
#include "game/model/ModelSprite.h"

using namespace stage;
using benchgl::view;
using benchgl::withSpread;

namespace {

void useResources() {
    const char* env = std::getenv("SALON_RESOURCES");
    const std::string res = std::string(env ? env : SALON_SOURCE_DIR "/resources") + "/";
    FileUtils::getInstance()->setSearchPaths(
        {res + "image", res + "cols", res + "datalist", res + "particles"});
}

// A model standing in a running scene as the play view puts her.
struct Stage {
    RefPtr<Scene> scene;
    ModelSprite* model = nullptr;
    Stage() {
        benchgl::setUpDirector();
        useResources();
        scene = RefPtr<Scene>(Scene::create());
        Director::getInstance()->runWithScene(scene.get());
        Director::getInstance()->stepFrame(1.0f / 60);
        model = ModelSprite::createWithSkin(ModelSkinTan);
        model->setAnchorPoint({0, 0});
        model->setPosition(166, 70);
        scene->addChild(model);
    }
};

// All seven pieces showing (the bangs too), the point on none of them: the
// worst case, every piece is asked.
void BM_HairSelectionNoHit(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    Stage s;
    s.model->hairChange(nullptr, 3);
    s.model->getHair(4)->setVisible(true);
    s.model->getHair(5)->setVisible(true);
    const Point nowhere{230, 250};  // on her skirt: inside the bottom pieces' boxes, on no hair
    for (auto _ : state) {
        s.model->updateSelHair(nowhere, true);
        benchmark::DoNotOptimize(s.model->selectedHair);
    }
    if (s.model->selectedHair) state.SkipWithError("a piece was hit");
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_HairSelectionNoHit)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

// The baseline: the same seven questions answered by drawing each piece into
// the 1 x 1 probe and reading its pixel back.
void BM_HairSelectionNoHitByDrawing(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    Stage s;
    s.model->hairChange(nullptr, 3);
    s.model->getHair(4)->setVisible(true);
    s.model->getHair(5)->setVisible(true);
    RenderTexture* probe = s.model->getPixelProbe();
    const Point nowhere{230, 250};
    for (auto _ : state) {
        int hits = 0;
        for (size_t i = 7; i-- > 0;) {
            HairSprite* piece = s.model->getHair(i);
            const Point home = piece->getPosition();
            probe->beginWithClear(0, 0, 0, 0);
            piece->setPosition(home - nowhere);
            probe->drawNode(piece);
            probe->end();
            piece->setPosition(home);
            Image* img = probe->newImage();
            hits += img && img->getPixel(0, 0).a > 50;
            if (img) img->release();
        }
        benchmark::DoNotOptimize(hits);
    }
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_HairSelectionNoHitByDrawing)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

// A 200-unit pen stroke as the tools play it (moves of 8 units) across the
// hair on her left and her cheek, and the re-colouring it schedules, finished
// on the GPU.
// whole: every visible piece composed whole, the baseline the partial
// re-composition is measured against.
void penStroke(benchmark::State& state, bool whole) {
    if (!view()) return state.SkipWithError("no EGL context");
    Stage s;
    s.model->refreshPen(false, {230, 40, 120}, false);
    const Point from{166 - 50, 70 + 520}, to{166 + 150, 70 + 520};
    for (auto _ : state) {
        Point prev = from;
        for (int i = 1; i <= 25; ++i) {
            const Point p = from + (to - from) * (i / 25.0f);
            s.model->recordBrush(prev, p);
            prev = p;
        }
        s.model->stopAllActions();  // the deferred updates, run once below
        if (whole)
            for (size_t i = 0; i < 7; ++i) s.model->getHair(i)->invalidateColorRender();
        s.model->updateAllHairColor();
        glFinish();
    }
    AutoreleasePool::current().clear();
}

void BM_PenStrokeAndRecolour(benchmark::State& state) {
    penStroke(state, false);
}
BENCHMARK(BM_PenStrokeAndRecolour)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

void BM_PenStrokeAndWholeRecolour(benchmark::State& state) {
    penStroke(state, true);
}
BENCHMARK(BM_PenStrokeAndWholeRecolour)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

void createAndDrop(bool cold, benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    benchgl::setUpDirector();
    useResources();
    RefPtr<ModelSprite> warm(ModelSprite::createWithSkin(ModelSkinFair));  // caches everything
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            warm.reset();
            AutoreleasePool::current().clear();
            TextureCache::getInstance()->removeAllTextures();
            ArmatureDataManager::getInstance()->clear();
            state.ResumeTiming();
        }
        ModelSprite* model = ModelSprite::createWithSkin(ModelSkinFair);
        glFinish();
        state.PauseTiming();
        benchmark::DoNotOptimize(model);
        AutoreleasePool::current().clear();
        state.ResumeTiming();
    }
}

void BM_CreateModelCached(benchmark::State& state) {
    createAndDrop(false, state);
}
BENCHMARK(BM_CreateModelCached)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

void BM_CreateModelCold(benchmark::State& state) {
    createAndDrop(true, state);
}
BENCHMARK(BM_CreateModelCold)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Apply(withSpread);

}  // namespace
