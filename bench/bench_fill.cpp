// Fill: how many pixels the play screen draws per frame, and what a frame
// costs over all the process's threads (the software GPU's raster threads
// do nearly all of it), in free play and in a level at 768 x 1152.
//
// Three ways of drawing the same scene, alternated within one run:
//   whole    every quad drawn as asked (the renderer's fill saving off),
//   cut      the baseline: every screen quad cut by hand to its picture's
//            opaque bounds before the renderer sees it (saving off),
//   saved    the renderer's own fill saving.
// `covered` is the pixels the screen's quads cover over the frame's pixels,
// `offscreen` the same for quads drawn into other targets (render passes);
// `cpu_ms` is the process CPU time of a frame, the GPU's finishing included;
// `wall_ms` its wall time.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_gl.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/QuadCoverage.h"
#include "engine/scene/Scene.h"
#include "game/model/ModelSprite.h"
#include "game/play/CorePlayView.h"
#include "game/sound/SoundTemplate.h"
#include "game/tools/ToolsScrollView.h"

namespace {

using namespace stage;

constexpr float kFrame = 1.0f / 60;
enum Way { kWhole = 0, kCut = 1, kSaved = 2 };

double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The baseline: hands the GL renderer each textured quad cut to the box of
// its picture's texels above alpha 0 (what trimming every picture file to
// its opaque bounds would draw), and leaves out quads of clear pictures.
class CuttingRenderer : public Renderer {
public:
    explicit CuttingRenderer(GLRenderer* gl) : gl_(gl) {}
    void setScreenProjection(const Mat4& p) override { gl_->setScreenProjection(p); }
    void setScreenTarget(unsigned f, int w, int h) override { gl_->setScreenTarget(f, w, h); }
    void prepareStandardDrawing() override { gl_->prepareStandardDrawing(); }
    void beginFrame() override { gl_->beginFrame(); }
    void endFrame() override { gl_->endFrame(); }
    void drawQuad(const Quad& q, Texture2D* t, GLProgram* p, BlendFunc b) override {
        Quad cut = q;
        if (t && t->knowsDrawnBounds() &&
            !QuadCoverage::cutToTexels(cut, t->getPixelsWide(), t->getPixelsHigh(),
                                       t->getDrawnBounds()))
            return;
        gl_->drawQuad(cut, t, p, b);
    }
    void drawQuads(const Quad* q, size_t n, Texture2D* t, GLProgram* p, BlendFunc b) override {
        gl_->drawQuads(q, n, t, p, b);
    }
    void drawColorQuad(const Quad& q, BlendFunc b) override { gl_->drawColorQuad(q, b); }
    void pushTarget(unsigned f, int w, int h, const Mat4& p) override {
        gl_->pushTarget(f, w, h, p);
    }
    void popTarget() override { gl_->popTarget(); }
    void pushClip(const Rect& r) override { gl_->pushClip(r); }
    void popClip() override { gl_->popClip(); }
    void clear(const Color4F& c) override { gl_->clear(c); }

private:
    GLRenderer* gl_;
};

// The game's resources, a scratch writable folder, silent sound.
void setUpWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    setLogToStderr(false);
    const std::string data = (std::filesystem::temp_directory_path() / "salon-bench-fill").string();
    std::filesystem::create_directories(data);
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(SALON_SOURCE_DIR "/resources");
    files->setWritablePath(data);
    files->setSearchPaths({data, "image", "cols", "datalist", "fonts", "particles"});
    AudioEngine::getInstance()->replaceBackend(std::make_unique<RecordingAudioBackend>());
    SoundTemplate::InitData();
}

void run(Director* director, float seconds) {
    for (float t = 0; t < seconds; t += kFrame) {
        Clock::getInstance()->advance(kFrame);
        director->stepFrame(kFrame);
    }
}

// The play screen of `level` (-1: free play) with a styled princess and the
// shelf's panel open, as a player leaves it mid-play.
CorePlayView* openPlayScreen(int level) {
    benchgl::setUpDirector();
    Clock::getInstance()->setMode(Clock::Mode::Virtual);
    Director* director = Director::getInstance();
    director->setRenderer(GLRenderer::getInstance());
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    auto* view = new CorePlayView(level);
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    scene->addChild(view);
    view->release();
    run(director, 2.5f);
    ModelSprite* model = view->getModel();
    model->refreshLipglossIdx(2);
    model->refreshEyeshadowIdx(3);
    model->refreshEyelashIdx(2);
    model->refreshClothesIdx(2);
    model->refreshNecklaceIdx(1);
    for (int i = 0; i < 3; ++i)
        model->addHeaddressIdx(i, {300.0f + static_cast<float>(i * 80), 900.0f});
    ToolsScrollView* shelf = view->getToolShelf();
    shelf->onToolIconClicked(shelf->icons().front());
    run(director, 1.5f);
    return view;
}

void BM_PlayScreenFill(benchmark::State& state) {
    if (!benchgl::view()) return state.SkipWithError("no EGL context");
    setUpWorld();
    const int level = static_cast<int>(state.range(0));
    const Way way = static_cast<Way>(state.range(1));
    if (!openPlayScreen(level)) return state.SkipWithError("the play view did not start");
    Director* director = Director::getInstance();
    GLRenderer* gl = GLRenderer::getInstance();
    CuttingRenderer cutting(gl);
    gl->setSavesFill(way == kSaved);
    director->setRenderer(way == kCut ? static_cast<Renderer*>(&cutting) : gl);
    run(director, 0.25f);  // the driver builds code for any state met anew
    glFinish();
    gl->setCountsCoverage(true);
    const double screen0 = gl->getScreenCoverage(), off0 = gl->getOffscreenCoverage();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = processCpuMs(), w0 = benchgl::wallMs();
        Clock::getInstance()->advance(kFrame);
        director->stepFrame(kFrame);
        glFinish();
        cpu += processCpuMs() - c0;
        wall += benchgl::wallMs() - w0;
    }
    const double frames = static_cast<double>(state.iterations());
    const double framePixels = static_cast<double>(benchgl::kW) * benchgl::kH;
    state.counters["covered"] = (gl->getScreenCoverage() - screen0) / frames / framePixels;
    state.counters["offscreen"] = (gl->getOffscreenCoverage() - off0) / frames / framePixels;
    state.counters["cpu_ms"] = cpu / frames;
    state.counters["wall_ms"] = wall / frames;
    gl->setCountsCoverage(false);
    gl->setSavesFill(true);
    director->setRenderer(nullptr);
    Director::destroyInstance();
    AutoreleasePool::current().clear();
}

void fillArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"level", "way"});
    for (int level : {-1, 2})
        for (int way : {kWhole, kCut, kSaved}) b->Args({level, way});
}

BENCHMARK(BM_PlayScreenFill)
    ->Apply(fillArgs)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->Apply(benchgl::withSpread);

}  // namespace
