/*
 * Runs the real play view against fake level screens, which hand out the rating a test chose and
 * plain nodes, and record what the view asks of them. The fakes are installed before a view is
 * made and taken away after the scene has gone. The other helpers look into the view, its model
 * and the recorded sounds, so they need makeView to have run, except for the two that only count
 * sounds.
 */
#include "PlayViewFixture.h"

#include <sstream>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/io/Image.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/model/HeadDressSprite.h"
#include "game/model/ModelSprite.h"
#include "game/play/CorePlayView.h"
#include "game/sound/SoundTemplate.h"

int FakePlayScreens::checkPointResult(ModelSprite*, int) {
    ++ratings;
    return starsToGive;
}

stage::Node* FakePlayScreens::createTargetTipView(int) {
    return stage::Node::create();
}

stage::Node* FakePlayScreens::createResultView(int, int stars, ModelSprite*) {
    resultStars = stars;
    result = stage::Node::create();
    return result;
}

stage::Node* FakePlayScreens::createShareMenu(stage::Sprite* photo, ShareMenuDelegate*, bool) {
    const stage::Size size = photo->getContentSize();
    stage::RenderTexture* canvas =
        stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas) {
        // Keeps one entry per request even without a canvas, so the number of photos still matches
        // the number of calls.
        photos.emplace_back();  // an empty picture
        return nullptr;
    }
    canvas->beginWithClear(0, 0, 0, 0);
    // The canvas has the photo's content size, so half of each side is its middle: a 200 x 100
    // photo is placed at (100, 50).
    canvas->drawNode(photo, photo->transformAt({size.width * 0.5f, size.height * 0.5f}));
    canvas->end();
    stage::Image* pixels = canvas->newImage();
    // The length is passed because pixel data can hold zero bytes. The string copies the bytes, so
    // the image can be released right after.
    photos.emplace_back(reinterpret_cast<const char*>(pixels->getData()), pixels->getDataLen());
    pixels->release();
    return nullptr;
}

void PlayViewTest::SetUp() {
    ScreenTest::SetUp();
    PlayScreens::install(&screens_);
}

void PlayViewTest::TearDown() {
    if (view_) view_->removeFromParent();
    view_ = nullptr;
    ScreenTest::TearDown();
    // screens_ dies with the fixture, so the pointer to it is taken back, and only once the view
    // and the scene are gone.
    PlayScreens::install(nullptr);
}

CorePlayView* PlayViewTest::makeView(int level) {
    auto* view = new CorePlayView(level);
    EXPECT_TRUE(view->init());
    scene()->addChild(view);
    // Gives up the reference from new; the scene keeps the view alive from here on, and view_ is a
    // plain pointer that TearDown clears.
    view->release();
    view_ = view;
    return view;
}

HeadDressSprite* PlayViewTest::addHeaddress(int idx, stage::Point modelPoint) {
    ModelSprite* model = view_->getModel();
    model->addHeaddressIdx(idx, modelPoint);
    stage::Array* list = model->getHeaddressArray();
    // The new headdress is taken to be the last of the list; null means the list is missing or
    // empty.
    return list && list->count() ? list->at<HeadDressSprite>(list->count() - 1) : nullptr;
}

stage::Point PlayViewTest::worldOf(stage::Point modelPoint) const {
    return view_->getModel()->convertToWorldSpace(modelPoint);
}

size_t PlayViewTest::timesPlayed(const std::string& key) const {
    const SoundTemplate* tem = SoundTemplateTable::Tem(key);
    if (!tem) return 0;
    size_t n = 0;
    std::stringstream files(tem->files);
    // A key may start any of its files, so their plays are added up: two of a.mp3 and one of b.mp3
    // give 3.
    for (std::string file; std::getline(files, file, ':');) n += countPlays(file);
    return n;
}

bool PlayViewTest::played(const std::string& key) const {
    return timesPlayed(key) > 0;
}

stage::Node* PlayViewTest::bannerButton(const char* name) const {
    stage::Sprite* banner = view_->getTrimBanner();
    stage::Node* menu = banner ? banner->getChildByTag(CorePlayView::kBannerMenuTag) : nullptr;
    if (!menu) return nullptr;
    // The button is found by its picture: "zoomIn" looks for the item whose normal image shows
    // ds_tb_zoomIn.png.
    const std::string picture = std::string("ds_tb_") + name + ".png";
    for (stage::Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<stage::MenuItemSprite*>(child);
        auto* normal = item ? dynamic_cast<stage::Sprite*>(item->getNormalImage()) : nullptr;
        if (normal && shows(normal, picture.c_str())) return item;
    }
    return nullptr;
}
