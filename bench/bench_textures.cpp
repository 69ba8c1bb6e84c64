// The pictures free play's layer asks for in one frame behind the curtain (79
// files: the princess's layers, the tool shelf's 54 icons, the menus), asked for
// and then drawn once, as that frame and the next do. One by one, each file is
// read, decoded, premultiplied and uploaded on the main thread before the next
// is asked for; through the texture cache only its header is read there and
// its rows decode on the worker pool until the draw needs them.
#include <string>
#include <vector>

#include "bench/bench_gl.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace stage;
using namespace benchgl;

namespace {

std::vector<std::string> freePlayPictures() {
    std::vector<std::string> names = {
        "cpv_bg.jpg",          "hair_bot1_4.png",    "hair_bot1h_4.png",   "hair_mid1_4.png",
        "hair_mid1h_4.png",    "hair_top1_4.png",    "hair_top1h_4.png",   "mosp_skin_0.png",
        "mosp_lg_0_0.png",     "mosp_eb_0_0.png",    "mosp_pupil_0_0.png", "mosp_eyeskin2_0.png",
        "mosp_eyeskin1_0.png", "mosp_eyelash_0.png", "mosp_colthes_0.png", "mmb_open.png",
        "mmb_music_on.png",    "mmb_camera.png",     "mmb_magic.png",      "mmb_home.png",
        "tsv_bg.png",          "tsv_page.png",       "tsv_goDown.png",     "cpv_done.png",
        "mmb_close.png"};
    for (int i = 1; i <= 27; ++i)
        for (const char* suffix : {"", "s"})
            names.push_back("tsv_toolIcon_" + std::to_string(i) + suffix + ".png");
    for (std::string& n : names) n = std::string(SALON_SOURCE_DIR) + "/resources/image/" + n;
    return names;
}

// Every texture as a sprite, drawn into the frame and waited for.
void drawOnce(const std::vector<Texture2D*>& textures) {
    RefPtr<Scene> scene(Scene::create());
    float x = 0;
    for (Texture2D* t : textures) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(x, kH / 2.0f);
        x = x > kW ? 0 : x + 13;
        scene->addChild(s);
    }
    drawFrame(scene.get());
    glFinish();
}

template <class Load>
void loadAndDraw(benchmark::State& state, Load load) {
    if (!view()) return state.SkipWithError("no EGL context");
    setUpDirector();
    const std::vector<std::string> files = freePlayPictures();
    Stopwatch watch, asking;
    for (auto _ : state) {
        std::vector<RefPtr<Texture2D>> kept;
        double w0 = watch.wall;
        watch.time([&] {
            std::vector<Texture2D*> textures;
            asking.time([&] {
                for (const std::string& f : files) {
                    Texture2D* t = load(f);
                    if (!t) return state.SkipWithError(("cannot load " + f).c_str());
                    textures.push_back(t);
                    kept.emplace_back(t);
                }
            });
            if (textures.size() == files.size()) drawOnce(textures);
        });
        state.SetIterationTime((watch.wall - w0) / 1e3);
        kept.clear();
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::current().clear();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = watch.cpu / n;
    // The part before the first draw: the layer's own init would run alongside it.
    state.counters["ask_ms"] = asking.wall / n;
}

void BM_FreePlayPicturesOneByOne(benchmark::State& state) {
    loadAndDraw(state, [](const std::string& f) -> Texture2D* {
        Image img;
        if (!img.initWithImageFile(f)) return nullptr;
        auto* t = new Texture2D();
        t->autorelease();
        return t->initWithImage(&img) ? t : nullptr;
    });
}
BENCHMARK(BM_FreePlayPicturesOneByOne)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

void BM_FreePlayPicturesInBackground(benchmark::State& state) {
    loadAndDraw(state,
                [](const std::string& f) { return TextureCache::getInstance()->addImage(f); });
}
BENCHMARK(BM_FreePlayPicturesInBackground)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(0.5)
    ->Apply(withSpread);

}  // namespace
