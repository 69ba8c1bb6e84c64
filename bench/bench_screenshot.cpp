// Screenshots of a full 768 x 1152 frame: the main thread's part of a shot as
// the host takes it for --out (read-back and hand-off to the writer), and the
// encoding alone. The frame is the start scene's backdrop with pictures over it, the
// kind of flat vector art every frame of the game shows.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/ShotWriter.h"

using namespace stage;
using namespace benchgl;

namespace {

Texture2D* picture(const std::string& name) {
    Image img;
    if (!img.initWithImageFile(std::string(SALON_SOURCE_DIR) + "/resources/image/" + name))
        return nullptr;
    auto* t = new Texture2D();  // kept, like the view
    t->initWithImage(&img);
    return t;
}

// Draws the frame once and waits for it: the shot is what is timed.
bool drawFrame() {
    if (!view()) return false;
    static Texture2D* backdrop = picture("ss_bg.png");
    static Texture2D* piece = picture("hair_bot4_4.png");
    if (!backdrop || !piece) return false;
    setUpDirector();
    RefPtr<Scene> scene(Scene::create());
    Sprite* bg = Sprite::createWithTexture(backdrop);
    bg->setPosition(kW / 2.0f, kH / 2.0f);
    scene->addChild(bg);
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(piece);
        s->setPosition(200.0f + 180.0f * static_cast<float>(i), 500.0f);
        scene->addChild(s);
    }
    benchgl::drawFrame(scene.get());
    glFinish();
    AutoreleasePool::current().clear();
    return true;
}

std::string shotPath() {
    return "/tmp/salon_bench_shot_" + std::to_string(::getpid()) + ".png";
}

// The host's way for --out: the frame is read back and handed to the shot
// writer's thread; the main thread's part is what is timed. The writing itself
// is waited for after each shot (shots come seconds apart in a script) and
// reported as write_ms.
void BM_FrameScreenshot(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    if (!drawFrame()) return state.SkipWithError("no backdrop picture");
    const std::string path = shotPath();
    salon_host::ShotWriter writer;
    Stopwatch shot;
    double writeMs = 0;
    for (auto _ : state) {
        double w0 = shot.wall;
        shot.time([&] {
            Image* img = view()->readFrame();
            if (!img) return state.SkipWithError("cannot read the frame");
            writer.write(*img, {path});
        });
        state.SetIterationTime((shot.wall - w0) / 1e3);
        const auto t0 = std::chrono::steady_clock::now();
        if (!writer.finish()) state.SkipWithError("cannot write the shot");
        writeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                       .count();
        AutoreleasePool::current().clear();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = shot.cpu / n;
    state.counters["write_ms"] = writeMs / n;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) {
        std::fseek(f, 0, SEEK_END);
        state.counters["bytes"] = static_cast<double>(std::ftell(f));
        std::fclose(f);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_FrameScreenshot)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

// The PNG encoding of the same frame alone, with the full compression of
// pictures the game keeps.
void BM_FramePngEncode(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    if (!drawFrame()) return state.SkipWithError("no backdrop picture");
    RefPtr<Image> img(view()->readFrame());
    std::vector<unsigned char> out;
    for (auto _ : state) {
        out.clear();
        if (!img->encode(Image::Format::Png, out)) state.SkipWithError("cannot encode");
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FramePngEncode)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Apply(withSpread);

}  // namespace
