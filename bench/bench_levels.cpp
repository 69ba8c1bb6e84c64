// The levels: one full rating of the princess against a level (level file
// read, target and look drawn and compared, "result.png" written and read
// back), and opening the level select with its eighteen tiles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_gl.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/model/HairSprite.h"
#include "game/model/ModelSprite.h"
#include "game/play/CheckPointOption.h"
#include "game/sound/SoundTemplate.h"

namespace {

// The game's resources on the search paths and a scratch writable folder that
// also serves as the first search path, so an exported level is found.
void setUpWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    stage::setLogToStderr(false);
    benchgl::setUpDirector();
    const std::string data =
        (std::filesystem::temp_directory_path() / "salon-bench-levels").string();
    std::filesystem::create_directories(data);
    auto* files = stage::FileUtils::getInstance();
    files->setResourceRoot(SALON_SOURCE_DIR "/resources");
    files->setWritablePath(data);
    files->setSearchPaths({data, "image", "cols", "datalist", "fonts", "particles"});
    stage::AudioEngine::getInstance()->replaceBackend(
        std::make_unique<stage::RecordingAudioBackend>());
    SoundTemplate::InitData();
}

void BM_FullRating(benchmark::State& state) {
    if (!benchgl::view()) return state.SkipWithError("no EGL");
    setUpWorld();
    stage::RefPtr<ModelSprite> model(ModelSprite::createWithSkin(ModelSkinFair));
    model->getHair(0)->cutHair(true);
    model->refreshHatIdx(2);
    model->outputSetting(3);
    int stars = 0;
    for (auto _ : state) {
        stars = model->checkPointResult(3);
        stage::AutoreleasePool::current().clear();
    }
    if (stars != 3) state.SkipWithError("the exported look did not rate 3 stars");
}
BENCHMARK(BM_FullRating)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenLevelSelect(benchmark::State& state) {
    if (!benchgl::view()) return state.SkipWithError("no EGL");
    setUpWorld();
    stage::RefPtr<stage::Scene> scene(stage::Scene::create());
    for (auto _ : state) {
        CheckPointOption* dialog = CheckPointOption::create();
        scene->addChild(dialog);
        benchmark::DoNotOptimize(dialog);
        state.PauseTiming();
        scene->removeAllChildren();
        stage::AutoreleasePool::current().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLevelSelect)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
