// A dialog's pictures decode on the worker pool and are uploaded a few at a
// time while it waits to show: the frame of the tap that builds it uploads
// none of them, no frame uploads much more than the budget, and it shows on
// the same frame however fast the workers are.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ScreenTestFixture.h"
#include "engine/io/Image.h"
#include "engine/io/LoadWork.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/photos/PhotoView.h"
#include "game/photos/ShareMenu.h"
#include "game/play/CheckPointOption.h"
#include "game/play/ReulstView.h"
#include "game/ui/Dialog.h"

namespace {

// Steps frames with the decoding either finished first or left to run freely, and walks a dialog's
// tree to see what is uploaded.
class DialogPicturesTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The page is static and outlives a test, so it is reset for the level select to open the
        // same way each time.
        CheckPointOption::lastPage = 0;
        stage::TextureCache::getInstance()->removeUnusedTextures();
    }
    static void frame(bool giveWorkersTime) {
        // The workers decode in their own time: given it, they are done.
        if (giveWorkersTime) finishWorkerJobs();
        stage::Clock::getInstance()->advance(1.0 / 60);
        stage::Director::getInstance()->stepFrame(1.0f / 60);
    }
    // The largest picture of the tree, and whether every one is uploaded.
    static bool allUp(const stage::Node* node, int64_t& largest) {
        // A node without a texture counts as up; only a texture still waiting for its upload makes
        // the answer false.
        bool up = true;
        if (const auto* sprite = dynamic_cast<const stage::Sprite*>(node)) {
            if (const stage::Texture2D* t = sprite->getTexture()) {
                up = t->isLoaded();
                largest =
                    std::max<int64_t>(largest, int64_t{t->getPixelsWide()} * t->getPixelsHigh());
            }
        }
        // The recursive call stands left of the && so that it still runs once up is false;
        // otherwise largest would miss the pictures after the first one not loaded.
        for (const stage::Node* child : node->getChildren()) up = allUp(child, largest) && up;
        return up;
    }
};

// Made in memory, so the share menu has a photo to work on without a file being read for it.
stage::Sprite* photo() {
    stage::Image img;
    img.initWithSize(40, 50);
    auto* t = stage::TextureCache::getInstance()->addImage(&img, "dialog-pictures-photo");
    return stage::Sprite::createWithTexture(t);
}

struct Opening {
    const char* name;
    std::function<Dialog*(stage::Sprite* photo)> open;
};

const Opening kOpenings[] = {
    {"the share menu", [](stage::Sprite* p) { return ShareMenu::create(p); }},
    {"the level select", [](stage::Sprite*) { return CheckPointOption::create(); }},
    {"the result card",
     [](stage::Sprite*) {
         ReulstView* view = ReulstView::createWithStars(4, 3);
         view->setContrastModel(nullptr);
         return view;
     }},
    {"the frame view", [](stage::Sprite*) { return PhotoView::createWithFrameIdx(2); }},
};

TEST_F(DialogPicturesTest, PicturesComeUpAFewAFrameAndTheDialogShowsOnAFixedFrame) {
    for (const Opening& o : kOpenings) {
        // The same frame count is asked for in both cases, which shows that the opening does not
        // depend on the speed of the workers.
        for (bool workersDone : {true, false}) {
            SCOPED_TRACE(std::string(o.name) + (workersDone ? ", workers done" : ", workers busy"));
            // Drops what the previous round left in the cache; with the pictures still there the
            // filesRead check below would find nothing read.
            stage::TextureCache::getInstance()->removeUnusedTextures();
            stage::Sprite* picture = photo();
            // The result is thrown away: this only clears the counts, so the photo's own work is
            // not charged to the dialog.
            stage::LoadWork::take();
            Dialog* dialog = o.open(picture);
            ASSERT_NE(dialog, nullptr);
            scene()->addChild(dialog, 10);
            frame(false);
            const stage::LoadWork tap = stage::LoadWork::take();
            EXPECT_GT(tap.filesRead, 0);
            EXPECT_EQ(tap.uploads, 0) << "the frame that builds it uploads none of its pictures";
            // The main thread neither decoded a picture itself nor stood waiting for a worker.
            EXPECT_EQ(tap.ranHere + tap.waitedFor, 0);

            int64_t largest = 0;
            // Hidden is checked before each frame and shown after the loop, so the dialog must
            // appear on exactly frame kFramesToShow, neither sooner nor later.
            for (int f = 1; f <= Dialog::kFramesToShow; ++f) {
                EXPECT_FALSE(dialog->isShowing()) << f;
                EXPECT_FALSE(dialog->isVisible()) << f;
                frame(workersDone);
                const stage::LoadWork w = stage::LoadWork::take();
                EXPECT_EQ(w.ranHere, 0) << "decoded on the pool, frame " << f;
                // With busy workers a frame may have to wait for a decode, so the wait and the
                // budget are checked only when the pool has finished.
                if (workersDone) {
                    EXPECT_EQ(w.waitedFor, 0) << f;
                    // Called for largest alone; not every picture need be up yet.
                    allUp(dialog, largest);
                    // The bound leaves room for one picture beyond the budget, as a picture is not
                    // split between frames.
                    EXPECT_LE(w.uploadedTexels, Dialog::kUploadTexelsPerFrame + largest) << f;
                }
            }
            EXPECT_TRUE(dialog->isShowing());
            EXPECT_TRUE(dialog->isVisible());
            if (workersDone) {
                EXPECT_TRUE(allUp(dialog, largest)) << "every picture up as it shows";
            }
            // The dialog must let go of its textures before the next round can clear them from the
            // cache.
            dialog->removeFromParent();
            frame(false);
            frame(false);
        }
    }
}

TEST_F(DialogPicturesTest, ADialogClosedBeforeItShowsGoesUnseen) {
    CheckPointOption* dialog = CheckPointOption::create();
    ASSERT_NE(dialog, nullptr);
    // Keeps the dialog alive after it leaves the scene, so that it can still be asked for its
    // visibility and parent.
    stage::RefPtr<CheckPointOption> held(dialog);
    scene()->addChild(dialog, 10);
    frame(false);
    dialog->hidden();  // the back key
    // Half a second of frames: the close must cancel the pending show and also take the dialog out
    // of the scene.
    for (int f = 0; f < 30; ++f) {
        frame(false);
        EXPECT_FALSE(dialog->isVisible()) << f;
    }
    EXPECT_EQ(dialog->getParent(), nullptr);
}

}  // namespace
