// Rendering costs of the fill-bound scene: a full frame of large blended
// sprites through the engine against the same quads in bare GL (filling
// pixels is nearly all the work here), the 1x1 render-texture hit test on an
// idle pipeline and right after a queued frame, and the engine's own CPU share
// of a frame. The CPU-bound scene is in bench_sprites.
#include <cstddef>
#include <memory>
#include <vector>

#include "bench/bench_gl.h"
#include "engine/action/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace stage;
using benchgl::drawFrame;
using benchgl::kH;
using benchgl::kW;
using benchgl::setUpDirector;
using benchgl::Stopwatch;
using benchgl::view;
using benchgl::withSpread;

namespace {

constexpr int kSprites = 30;
// Each sprite is the full width and 4/30 of the height: 30 of them cover the frame four times.
constexpr float kSpriteH = kH * 4.0f / kSprites;

Texture2D* pictureTexture() {
    static Texture2D* tex = [] {
        Image img;
        img.initWithSize(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                img.setPixel(x, y,
                             Color4B{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 180,
                                     static_cast<uint8_t>(128 + (x ^ y) / 2)});
        auto* t = new Texture2D();
        t->initWithImage(&img);
        return t;
    }();
    return tex;
}

// The scene every frame benchmark draws: 30 sprites stacked so they wrap the frame.
Scene* coverScene() {
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(pictureTexture());
        s->setAnchorPoint({0, 0});
        s->setScale(kW / 256.0f, kSpriteH / 256.0f);
        float y = static_cast<float>(static_cast<int>(i * kSpriteH) % kH);
        s->setPosition(0, y > kH - kSpriteH ? kH - kSpriteH : y);
        scene->addChild(s);
    }
    return scene;
}

void BM_EngineFrame30Sprites(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    setUpDirector();
    RefPtr<Scene> scene(coverScene());
    GLRenderer* r = GLRenderer::getInstance();
    for (auto _ : state) {
        drawFrame(scene.get());
        glFinish();
    }
    state.counters["quads/frame"] = static_cast<double>(r->getFrameDrawCount());
    state.counters["draws/frame"] = static_cast<double>(r->getFrameBatchCount());
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_EngineFrame30Sprites)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

// The same 30 quads with one program, one texture and plain GL calls.
class BareFrame {
public:
    BareFrame() {
        program_ = GLProgramCache::getInstance()->getProgram(GLProgramCache::kPositionTextureColor);
        for (int i = 0; i < kSprites; ++i) {
            float y = static_cast<float>(static_cast<int>(i * kSpriteH) % kH);
            if (y > kH - kSpriteH) y = kH - kSpriteH;
            float y1 = y + kSpriteH;
            verts_.push_back({0, y, 0, {255, 255, 255, 255}, 0, 1});
            verts_.push_back({kW, y, 0, {255, 255, 255, 255}, 1, 1});
            verts_.push_back({0, y1, 0, {255, 255, 255, 255}, 0, 0});
            verts_.push_back({kW, y1, 0, {255, 255, 255, 255}, 1, 0});
        }
    }
    ~BareFrame() {
        // The engine's shadow of the GL bindings no longer matches what was bound here.
        glstate::invalidate();
    }
    void draw() {
        glBindFramebuffer(GL_FRAMEBUFFER, view()->getFrameBuffer()->getName());
        glViewport(0, 0, kW, kH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_->getProgram());
        Mat4 proj = GLRenderer::targetProjection(kW, kH);
        glUniformMatrix4fv(program_->getUniformLocation("u_MVPMatrix"), 1, GL_FALSE, proj.m);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, pictureTexture()->getName());
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        for (int i = 0; i < kSprites; ++i) {
            const char* base = reinterpret_cast<const char*>(&verts_[i * 4]);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), base + offsetof(V, x));
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V),
                                  base + offsetof(V, c));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), base + offsetof(V, u));
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }

private:
    struct V {
        float x, y, z;
        unsigned char c[4];
        float u, v;
    };
    GLProgram* program_ = nullptr;
    std::vector<V> verts_;
};

void BM_BareGLFrame30Quads(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    BareFrame bare;
    for (auto _ : state) bare.draw();
}
BENCHMARK(BM_BareGLFrame30Quads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

// Both frames in turn, so machine load hits them alike; reports their ratio
// and the main thread's CPU time for each.
void BM_EngineOverBareRatio(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    setUpDirector();
    RefPtr<Scene> scene(coverScene());
    BareFrame bare;
    Stopwatch engine, plain;
    for (auto _ : state) {
        engine.time([&] {
            drawFrame(scene.get());
            glFinish();
        });
        plain.time([&] { bare.draw(); });
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine.wall / n;
    state.counters["bare_ms"] = plain.wall / n;
    state.counters["engine_cpu_ms"] = engine.cpu / n;
    state.counters["bare_cpu_ms"] = plain.cpu / n;
    state.counters["ratio"] = plain.wall > 0 ? engine.wall / plain.wall : 0;
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_EngineOverBareRatio)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Apply(withSpread);

// Move the sprite so the point falls on the single pixel, draw, read it back.
bool hitTest(RenderTexture* probe, Sprite* sprite, Point touch) {
    Point home = sprite->getPosition();
    probe->beginWithClear(0, 0, 0, 0);
    sprite->setPosition(home - touch);
    probe->drawNode(sprite);
    probe->end();
    sprite->setPosition(home);
    Image* img = probe->newImage();
    bool hit = img && img->getPixel(0, 0).a > 50;
    if (img) img->release();
    return hit;
}

// On an idle pipeline: nothing else waits in GL's queue.
void BM_HitTest1x1RoundTrip(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    RefPtr<RenderTexture> probe(RenderTexture::create(1, 1));
    RefPtr<Sprite> sprite(Sprite::createWithTexture(pictureTexture()));
    sprite->setPosition(300, 400);
    glFinish();
    int hits = 0;
    for (auto _ : state) hits += hitTest(probe.get(), sprite.get(), {310, 395});
    benchmark::DoNotOptimize(hits);
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_HitTest1x1RoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->Apply(withSpread);

// As a touch arrives in a running game: a full frame has just been handed to
// GL (flushed, not finished) and the read-back must wait behind it. Only the
// hit test is timed.
void BM_HitTest1x1AfterQueuedFrame(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    setUpDirector();
    RefPtr<Scene> scene(coverScene());
    RefPtr<RenderTexture> probe(RenderTexture::create(1, 1));
    RefPtr<Sprite> sprite(Sprite::createWithTexture(pictureTexture()));
    sprite->setPosition(300, 400);
    int hits = 0;
    Stopwatch hit;
    for (auto _ : state) {
        drawFrame(scene.get());
        view()->present();
        double w0 = hit.wall;
        hit.time([&] { hits += hitTest(probe.get(), sprite.get(), {310, 395}); });
        state.SetIterationTime((hit.wall - w0) / 1e3);
        glFinish();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["cpu_ms"] = hit.cpu / static_cast<double>(state.iterations());
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_HitTest1x1AfterQueuedFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

void BM_EngineCpuPerFrame(benchmark::State& state) {
    setUpDirector();
    benchgl::CountingRenderer counting;
    Director* d = Director::getInstance();
    d->setRenderer(&counting);
    Scene* scene = coverScene();
    int i = 0;
    for (Node* child : scene->getChildren())
        child->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1 + 0.1f * i, {5, 0}), MoveBy::create(1, {-5, 0}))));
    d->runWithScene(scene);
    for (auto _ : state) d->stepFrame(1.0f / 60);
    state.counters["quads/frame"] = static_cast<double>(counting.getFrameDrawCount());
    d->setRenderer(nullptr);
    Director::destroyInstance();
}
BENCHMARK(BM_EngineCpuPerFrame)->Unit(benchmark::kMicrosecond)->Apply(withSpread);

}  // namespace
