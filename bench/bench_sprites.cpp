// The CPU-bound scene: many small pictures, so what a frame costs is the
// drawing work on the main thread, not filling pixels. 2,000 small sprites
// over four textures (in runs, as pictures from a few sheets come), and 1,000
// particles of one emitter, each drawn through the engine and by the batched
// bare-GL baseline from the same positions. "Time" is wall time to a finished
// frame, "CPU" the main thread's CPU time for it, driver included. On a
// software GL most of that is the driver's own triangle setup, which bare GL
// pays alike; the *OwnShare runs give the engine's part alone.
#include <cmath>
#include <vector>

#include "bench/bench_gl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace stage;
using namespace benchgl;

namespace {

constexpr int kSprites = 2000, kTextures = 4, kRun = 50, kSide = 24, kParticles = 1000;

Texture2D* spriteTexture(int i) {
    static std::vector<Texture2D*> all = [] {
        std::vector<Texture2D*> v;
        for (int t = 0; t < kTextures; ++t) v.push_back(patternTexture(t, 32));
        return v;
    }();
    return all[static_cast<size_t>(i)];
}

// Sprite i: its texture by runs of kRun, spread over the canvas on a
// scrambled grid so neighbours in draw order overlap now and then.
BareSprite place(int i) {
    int cell = (i * 7919) % kSprites;
    float x = 12.0f + static_cast<float>(cell % 40) * 18.6f;
    float y = 12.0f + static_cast<float>(cell / 40) * 22.5f;
    unsigned texture = spriteTexture((i / kRun) % kTextures)->getName();
    return {x, y, kSide, kSide, texture, Color4B{255, 255, 255, 255}};
}

struct SpriteScene {
    RefPtr<Scene> scene;
    std::vector<BareSprite> bare;

    SpriteScene() : scene(Scene::create()) {
        for (int i = 0; i < kSprites; ++i) {
            BareSprite b = place(i);
            Sprite* s = Sprite::createWithTexture(spriteTexture((i / kRun) % kTextures));
            s->setScale(static_cast<float>(kSide) / 32.0f);
            s->setPosition(b.x, b.y);
            scene->addChild(s);
            bare.push_back(b);
        }
    }
};

// A steady emitter holding kParticles particles, drawn as they stand.
struct ParticleScene {
    RefPtr<Scene> scene;
    ParticleSystem* system = nullptr;

    ParticleScene() : scene(Scene::create()) {
        ParticleConfig c;
        // Those that die in a frame come back on the next: 1% over keeps kParticles drawn.
        c.maxParticles = kParticles + kParticles / 100;
        c.life = 2;
        c.lifeVar = 0.5f;
        c.emissionRate = 2.0f * kParticles / c.life;  // refills what dies: always full
        c.angleVar = 180;
        c.speed = 120;
        c.speedVar = 40;
        c.gravity = {0, -40};
        c.startSize = 20;
        c.startSizeVar = 8;
        c.endSize = 8;
        c.startSpinVar = 90;
        c.startColor = {1, 0.8f, 0.9f, 1};
        c.endColor = {0.6f, 0.6f, 1, 0.3f};
        system = ParticleSystem::createWithConfig(c);
        system->setTexture(spriteTexture(0));
        system->setPosition(kW / 2.0f, kH / 2.0f);
        scene->addChild(system);
        for (int i = 0; i < 600; ++i) system->update(1 / 60.0f);  // full and steady
    }
    // What a hand-written particle drawer computes from the same particles:
    // a rotated square of the particle's size and colour around its position.
    std::vector<Quad> bareQuads() const {
        std::vector<Quad> quads;
        for (const Particle& p : system->getParticles()) {
            float h = p.size * 0.5f, a = -p.rotation * 3.14159265f / 180.0f;
            float cs = std::cos(a), sn = std::sin(a);
            Point c = p.startPos + p.pos;  // free particles stay where they were emitted
            auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
            float al = std::clamp(p.color.a, 0.0f, 1.0f);
            Color4B col{byte(std::clamp(p.color.r, 0.0f, 1.0f) * al),
                        byte(std::clamp(p.color.g, 0.0f, 1.0f) * al),
                        byte(std::clamp(p.color.b, 0.0f, 1.0f) * al), byte(al)};
            auto v = [&](float dx, float dy, float u, float tv) {
                return Vertex{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs, 0, col, u, tv};
            };
            quads.push_back({v(-h, -h, 0, 1), v(h, -h, 1, 1), v(-h, h, 0, 0), v(h, h, 1, 0)});
        }
        return quads;
    }
};

void countDraws(benchmark::State& state) {
    GLRenderer* r = GLRenderer::getInstance();
    state.counters["quads/frame"] = static_cast<double>(r->getFrameDrawCount());
    state.counters["draws/frame"] = static_cast<double>(r->getFrameBatchCount());
}

// Visits the scene through the renderer that batches as the GL one does but
// calls no GL: the main thread's CPU for the engine's own part of a frame.
void ownShare(benchmark::State& state, Scene* scene) {
    HoldingRenderer holding;
    for (auto _ : state) {
        holding.beginFrame();
        scene->visit(holding, AffineTransform::identity());
        holding.endFrame();
    }
    state.counters["quads/frame"] = static_cast<double>(holding.getFrameDrawCount());
}

void engineFrame(Scene* scene) {
    drawFrame(scene);
    glFinish();
}

void report(benchmark::State& state, const Stopwatch& engine, const Stopwatch& bare) {
    double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine.wall / n;
    state.counters["bare_ms"] = bare.wall / n;
    state.counters["engine_cpu_ms"] = engine.cpu / n;
    state.counters["bare_cpu_ms"] = bare.cpu / n;
    state.counters["engine_driver_ms"] = engine.driver / n;
    state.counters["bare_driver_ms"] = bare.driver / n;
    state.counters["ratio"] = bare.wall > 0 ? engine.wall / bare.wall : 0;
}

void BM_Sprites2000Engine(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    setUpDirector();
    SpriteScene s;
    for (auto _ : state) engineFrame(s.scene.get());
    countDraws(state);
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_Sprites2000Engine)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

void BM_Sprites2000BareGL(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    SpriteScene s;
    BareBatch bare;
    for (auto _ : state) {
        bare.drawSprites(s.bare);
        glFinish();
    }
    state.counters["draws/frame"] = static_cast<double>(bare.drawsLastFrame());
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_Sprites2000BareGL)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

void BM_Sprites2000EngineOwnShare(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    SpriteScene s;
    ownShare(state, s.scene.get());
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_Sprites2000EngineOwnShare)->Unit(benchmark::kMillisecond)->Apply(withSpread);

// Both in turn, so the machine's load falls on them alike.
void BM_Sprites2000EngineOverBare(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    setUpDirector();
    SpriteScene s;
    BareBatch bare;
    Stopwatch e, b;
    for (auto _ : state) {
        e.time([&] { engineFrame(s.scene.get()); });
        b.time([&] {
            bare.drawSprites(s.bare);
            glFinish();
        });
    }
    report(state, e, b);
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_Sprites2000EngineOverBare)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Apply(withSpread);

void BM_Particles1000Engine(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    setUpDirector();
    ParticleScene s;
    for (auto _ : state) engineFrame(s.scene.get());
    countDraws(state);
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_Particles1000Engine)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

void BM_Particles1000EngineOwnShare(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    ParticleScene s;
    ownShare(state, s.scene.get());
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_Particles1000EngineOwnShare)->Unit(benchmark::kMillisecond)->Apply(withSpread);

void BM_Particles1000EngineOverBare(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    setUpDirector();
    ParticleScene s;
    BareBatch bare;
    const unsigned texture = s.system->getTexture()->getName();
    const BlendFunc blend = s.system->blendFunc();
    Stopwatch e, b;
    for (auto _ : state) {
        e.time([&] { engineFrame(s.scene.get()); });
        b.time([&] {
            bare.drawQuads(s.bareQuads(), texture, blend.src, blend.dst);
            glFinish();
        });
    }
    report(state, e, b);
    state.counters["particles"] = s.system->particleCount();
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_Particles1000EngineOverBare)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1)
    ->Apply(withSpread);

}  // namespace
