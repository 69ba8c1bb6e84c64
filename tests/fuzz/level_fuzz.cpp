// A level file read and rated against a princess as the game draws her, on a
// surfaceless GL context: any file gives 0 to 3 stars.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "StoreFolder.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/model/ModelSprite.h"

namespace {

// No level of the game has this number, so only the fuzzer's file is found.
constexpr int kLevel = 99;

struct World {
    std::unique_ptr<stage::HeadlessGLView> view;
    StoreFolder folder;
    ModelSprite* model = nullptr;
    std::string hairPicture;
};

World& world() {
    static World w;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    World& w = world();
    w.view.reset(stage::HeadlessGLView::create(64, 64));
    if (!w.view) std::abort();
    const std::string res = SALON_SOURCE_DIR "/resources/";
    stage::FileUtils::getInstance()->setSearchPaths(
        {w.folder.path(), res + "image", res + "cols", res + "datalist", res + "particles"});
    stage::Scene* scene = stage::Scene::create();
    stage::Director::getInstance()->runWithScene(scene);
    stage::Director::getInstance()->stepFrame(1.0f / 60);
    w.model = ModelSprite::createWithSkin(static_cast<ModelSkin>(0));
    if (!w.model) std::abort();
    scene->addChild(w.model);
    w.hairPicture = res + "image/hairPic5.png";
    stage::AutoreleasePool::current().clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    w.folder.reset("check99.plist", data, size);
    // With the target picture the rating goes on to the headdresses.
    std::filesystem::copy_file(w.hairPicture, w.folder.path() + "hairPic99.png");
    const int stars = w.model->checkPointResult(kLevel);
    if (stars < 0 || stars > 3) std::abort();
    stage::TextureCache::getInstance()->removeUnusedTextures();
    stage::AutoreleasePool::current().clear();
    return 0;
}
