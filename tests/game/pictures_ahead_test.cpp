// Dialogs a layer may open have their pictures asked for while it idles, a
// few files a frame, so that the frame of the tap that opens one reads and
// decodes none of them.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ScreenTestFixture.h"
#include "engine/io/Image.h"
#include "engine/io/LoadWork.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/photos/ShareMenu.h"
#include "game/play/CheckPointOption.h"
#include "game/play/ReulstView.h"
#include "game/ui/PicturesAhead.h"

namespace {

// Every test gets an empty layer in the scene, and askAhead and loaded do the shared work: the
// first runs a loader to its end under that layer, the second tells whether one file has reached
// the cache.
class PicturesAheadTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A static outlives the test that changed it, so it is reset to let the level select open
        // the same way whichever test ran before.
        CheckPointOption::lastPage = 0;
        // Pictures left over from an earlier test would count as loaded already and keep the read
        // counts low.
        stage::TextureCache::getInstance()->removeUnusedTextures();
        layer_ = stage::Layer::create();
        scene()->addChild(layer_);
    }
    // Frames until the pictures are all asked for and uploaded; the most
    // files read in one of them.
    int64_t askAhead(const std::vector<std::string>& files) {
        ahead_ = PicturesAhead::create(files);
        layer_->addChild(ahead_);
        // The result is dropped on purpose: taking the counts starts them afresh, so the first
        // frame is charged only with its own reads.
        stage::LoadWork::take();
        int64_t most = 0;
        // The workers decode in their own time: a frame waits a little for them.
        for (int frame = 0; frame < 5000 && !ahead_->isDone(); ++frame) {
            advance(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            most = std::max(most, stage::LoadWork::take().filesRead);
        }
        // The loop also ends after 5000 frames with the loader unfinished, so a caller that needs
        // the pictures must check isDone itself.
        return most;
    }
    static bool loaded(const std::string& file) {
        stage::Texture2D* t = stage::TextureCache::getInstance()->textureForKey(file);
        // A texture can be known to the cache before its pixels are there, so being found by its
        // key is not enough.
        return t && t->isLoaded();
    }
    // The photo is made in memory, so opening the share menu with it adds nothing to the count of
    // files read.
    static stage::Sprite* photo() {
        stage::Image img;
        img.initWithSize(40, 50);
        auto* t = stage::TextureCache::getInstance()->addImage(&img, "pictures-ahead-photo");
        return stage::Sprite::createWithTexture(t);
    }

    stage::Layer* layer_ = nullptr;
    PicturesAhead* ahead_ = nullptr;
};

TEST_F(PicturesAheadTest, ADialogOpenedAfterItsPicturesWereAskedAheadReadsNone) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::function<stage::Node*()> open;
    };
    // The result view's files are asked for with the same 4 that it is then created with; the two
    // must stay equal.
    const Case cases[] = {
        {"the share menu", ShareMenu::pictureFiles(), [] { return ShareMenu::create(photo()); }},
        {"the result view", ReulstView::pictureFiles(4),
         [] {
             ReulstView* view = ReulstView::createWithStars(4, 3);
             view->setContrastModel(nullptr);
             return view;
         }},
        {"the level select", CheckPointOption::pictureFiles(),
         [] { return CheckPointOption::create(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case loaded, so that a picture two dialogs share is read again
        // here.
        stage::TextureCache::getInstance()->removeUnusedTextures();
        EXPECT_LE(askAhead(c.files), PicturesAhead::kFilesPerFrame);
        ASSERT_TRUE(ahead_->isDone());
        for (const std::string& f : c.files) EXPECT_TRUE(loaded(f)) << f;
        stage::Node* dialog = c.open();
        ASSERT_NE(dialog, nullptr);
        layer_->addChild(dialog, 10);
        // askAhead took the counts after its last frame, so these cover just creating the dialog
        // and adding it to the layer.
        const stage::LoadWork opening = stage::LoadWork::take();
        EXPECT_EQ(opening.filesRead, 0);
        EXPECT_EQ(opening.ranHere + opening.waitedFor, 0);
        dialog->removeFromParent();
        ahead_->removeFromParent();
        advance(0.1);
    }
}

TEST_F(PicturesAheadTest, PicturesAreHeldThroughPurgesWhileTheLayerLives) {
    const std::vector<std::string> files = ShareMenu::pictureFiles();
    askAhead(files);
    stage::TextureCache::getInstance()->removeUnusedTextures();
    for (const std::string& f : files) EXPECT_TRUE(loaded(f)) << f;
    // The loader is a child of this layer and goes with it, so the next purge finds nobody holding
    // the pictures.
    layer_->removeFromParent();
    stage::TextureCache::getInstance()->removeUnusedTextures();
    for (const std::string& f : files)
        EXPECT_EQ(stage::TextureCache::getInstance()->textureForKey(f), nullptr) << f;
}

}  // namespace
