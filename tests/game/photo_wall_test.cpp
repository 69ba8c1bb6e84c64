#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BridgeFixture.h"
#include "ScreenTestFixture.h"
#include "engine/base/Dictionary.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/LoadWork.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/photos/PhotoSprite.h"
#include "game/photos/PhotoView.h"
#include "game/photos/PhotoViewDelegate.h"
#include "game/photos/PhotosLocationHander.h"
#include "game/photos/ShareMenu.h"
#include "game/photos/ShareMenuDelegate.h"
#include "game/ui/ShownPicture.h"

namespace fs = std::filesystem;
using Store = PhotosLocationHander;
using stage::Point;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture of the screen's size as the camera takes it: game pictures with
// soft edges, turned, over clear texels, drawn smooth.
stage::Sprite* screenPicture() {
    stage::RenderTexture* canvas = stage::RenderTexture::create(768, 1152);
    canvas->beginWithClear(0, 0, 0, 0);
    for (const char* name : {"rv_bg.png", "sharem_bg.png", "cpo_star.png"}) {
        stage::Sprite* part = stage::Sprite::create(name);
        part->setRotation(12);
        part->setScale(1.15f);
        part->getTexture()->setAntiAliasTexParameters();
        canvas->drawNode(part, part->transformAt({384.3f, 575.6f}));
    }
    canvas->end();
    stage::Sprite* picture = stage::Sprite::createWithTexture(canvas->getTexture());
    picture->setFlipY(true);
    picture->getTexture()->setAntiAliasTexParameters();
    return picture;
}

struct Closes : PhotoViewDelegate, ShareMenuDelegate {
    // Notices are kept as a list and not as the latest value, so a second notice for one closing
    // would show up.
    std::vector<std::pair<int, bool>> photoViews;
    int shareMenus = 0;
    void onPhotoViewClose(int frame, bool changed) override {
        photoViews.push_back({frame, changed});
    }
    void callBackForClose() override { ++shareMenus; }
};

class PhotoWallTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Store::purgeSharedDic();
    }
    void TearDown() override {
        // The references to scene nodes are released while the base fixture is still up.
        view_.reset();
        menu_.reset();
        ScreenTest::TearDown();
        Store::purgeSharedDic();
    }

    std::string picture(int n) const { return Store::getPhotoNameWithAbleIdx(n); }
    // Closes the share menu and forgets every photo kept from it.
    void closeMenuAndForgetPhotos() {
        menu_->removeFromParent();
        for (int n = 1; n <= Store::kMaxPhotos; ++n) fs::remove(picture(n));
        fs::remove(Store::getPhotosLocationFilePath());
    }
    // A real picture under photo number n (a copy of a frame's default picture).
    void writePicture(int n) {
        const std::string from = SALON_SOURCE_DIR "/resources/image/phv_defFrame1.jpg";
        fs::copy_file(from, picture(n), fs::copy_options::overwrite_existing);
    }
    void writeStore(const std::vector<std::pair<std::string, int>>& places) {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [k, v] : places)
            xml += "<key>" + k + "</key><string>" + std::to_string(v) + "</string>\n";
        xml += "</dict>\n</plist>\n";
        std::ofstream(Store::getPhotosLocationFilePath()) << xml;
        Store::purgeSharedDic();
    }
    static int place(const std::string& key) {
        return Store::sharePhotosLocationDic()->intForKey(key);
    }

    // Opens the view and lets its opening run out, so that drags start from settled positions. The
    // tray and world helpers read view_ without a check, so this has to be called before them; it
    // returns null when the frame number is refused.
    PhotoView* openFrame(int frame) {
        PhotoView* view = PhotoView::createWithFrameIdx(frame);
        if (!view) return nullptr;
        view->delegate = &closes_;
        view_ = view;
        scene()->addChild(view, 77);
        advance(0.8);
        return view;
    }
    // Looks a picture up by its store slot, not by its order in the tray. The cast skips the
    // panel's other children, and null means that no picture is shown for that slot.
    PhotoSprite* trayPhoto(int slot) const {
        for (stage::Node* child : view_->getPanel()->getChildren())
            if (auto* photo = dynamic_cast<PhotoSprite*>(child); photo && photo->slot == slot)
                return photo;
        return nullptr;
    }
    Point world(Point panelPoint) const {
        return view_->getPanel()->convertToWorldSpace(panelPoint);
    }

    // A picture of w x h units, its left half red and its right half green.
    static stage::Sprite* twoColourPicture(int w, int h) {
        stage::RenderTexture* canvas = stage::RenderTexture::create(w, h);
        canvas->beginWithClear(0, 255, 0, 1);
        stage::LayerColor* red = stage::LayerColor::create({255, 0, 0, 255}, w / 2.0f, h);
        canvas->drawNode(red);
        canvas->end();
        stage::Sprite* sprite = stage::Sprite::createWithTexture(canvas->getTexture());
        sprite->setFlipY(true);
        return sprite;
    }
    ShareMenu* openShareMenu(stage::Sprite* picture) {
        ShareMenu* menu = startShareMenu(picture);
        advance(0.3);
        return menu;
    }
    // The menu just added, still popping in.
    ShareMenu* startShareMenu(stage::Sprite* picture) {
        ShareMenu* menu = ShareMenu::create(picture);
        menu->delegate = &closes_;
        menu_ = menu;
        scene()->addChild(menu, 888);
        return menu;
    }

    Closes closes_;
    stage::RefPtr<PhotoView> view_;
    stage::RefPtr<ShareMenu> menu_;
};

// On a small frame the panel's own picture keeps only the pixels it covers
// once it has popped in; the frame's picture and the close button stay live.
TEST_F(PhotoWallTest, OnASmallFrameThePanelKeepsOnlyThePixelsOfItsPicture) {
    stage::Director* d = stage::Director::getInstance();
    const stage::Size frameBefore = d->getFrameSize();
    d->setFrameSize({192, 288});
    PhotoView* view = openFrame(2);
    ASSERT_NE(view, nullptr);
    const stage::Sprite* shown = ShownPicture::showing(view->getPanel());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, view->getPanel());
    EXPECT_LE(shown->getTexture()->getPixelsWide(), 604 / 4 + 2);
    EXPECT_EQ(stage::TextureCache::getInstance()->textureForKey("phv_bg.png"), nullptr);
    EXPECT_TRUE(view->getFramePicture()->isVisible());
    d->setFrameSize(frameBefore);
}

TEST_F(PhotoWallTest, HangingAWaitingPictureReplacesTheFramesPictureAndFreesItsNumber) {
    for (int n : {2, 5, 9}) writePicture(n);
    writeStore({{"photo_wait_1", 2}, {"photo_wait_2", 5}, {"photo_frame_3", 9}});
    openFrame(3);
    ASSERT_EQ(view_->getCount(), 2);
    PhotoSprite* second = trayPhoto(2);
    ASSERT_NE(second, nullptr);
    // Hanging takes the sprite off the panel, and this reference keeps it valid for the checks
    // afterwards.
    stage::RefPtr<PhotoSprite> held(second);
    EXPECT_FLOAT_EQ(second->boundingBox().size.width, PhotoView::kTrayPhotoWidth);
    clearLogs();

    // The drop point is 100 units below the frame picture's own point, so a drop need not be exact
    // to count.
    drag(world(second->getPosition()), world(PhotoView::kFramePictureAt + Point(0, -100)));
    advance(0.4);
    EXPECT_EQ(second->getParent(), nullptr) << "the hung picture leaves the tray";
    // The frame takes over the texture of the dragged sprite, so the new picture is shown at once.
    EXPECT_EQ(view_->getFramePicture()->getTexture(), second->getTexture());
    EXPECT_EQ(place("photo_frame_3"), 5);
    // The slot is emptied but not closed up; the remaining picture keeps both its slot and its
    // position.
    EXPECT_EQ(place("photo_wait_2"), 0);
    EXPECT_EQ(place("photo_wait_1"), 2);
    // Dropping the loaded copy makes the next read come from disk while the view is still open, so
    // the save cannot depend on closing.
    Store::purgeSharedDic();
    EXPECT_EQ(place("photo_frame_3"), 5) << "saved when the picture reached the frame";
    EXPECT_EQ(trayPhoto(1)->getPosition(), trayPhoto(1)->homePosition) << "the tray is not re-laid";

    // Number 9 stands nowhere now, so it is free for the next keep.
    for (int i = 1; i <= Store::kWaitSlots; ++i)
        EXPECT_NE(place("photo_wait_" + std::to_string(i)), 9);
    for (int i = 1; i <= Store::kFrames; ++i)
        EXPECT_NE(place("photo_frame_" + std::to_string(i)), 9);

    // The second call comes while the view is already closing and must not send another notice.
    view_->hidden();
    view_->hidden();
    EXPECT_EQ(closes_.photoViews, (std::vector<std::pair<int, bool>>{{3, true}}));
}

TEST_F(PhotoWallTest, APictureDroppedOutsideTheFrameSlidesBackAndNothingIsStored) {
    writePicture(4);
    writeStore({{"photo_wait_1", 4}});
    openFrame(2);
    stage::RefPtr<PhotoSprite> photo(trayPhoto(1));
    ASSERT_NE(photo.get(), nullptr);
    const Point home = photo->homePosition;
    // A drop 40 units right and 40 down from home misses the frame. The raised order is read
    // before time moves on, because the slide back restores it.
    drag(world(home), world(home + Point(40, -40)));
    EXPECT_EQ(photo->getZOrder(), 55) << "raised while it moves";
    advance(0.6);
    EXPECT_EQ(photo->getPosition(), home);
    EXPECT_EQ(photo->getZOrder(), photo->homeZ);
    EXPECT_EQ(place("photo_wait_1"), 4);
    EXPECT_EQ(place("photo_frame_2"), 0);
    // Nothing was hung, so the notice carries false and its listener can tell that the wall is as
    // before.
    view_->hidden();
    EXPECT_EQ(closes_.photoViews, (std::vector<std::pair<int, bool>>{{2, false}}));
}

TEST_F(PhotoWallTest, MissingOrBrokenPicturesShowAnEmptyFrameAndAreSkippedInTheTray) {
    writePicture(3);
    std::ofstream(picture(6)) << "not a jpeg";  // undecodable, hung in frame 1
    std::ofstream(picture(7)) << "not a jpeg";  // undecodable, waiting
    writeStore({{"photo_frame_1", 6},
                {"photo_frame_2", 8},  // 8 has no file
                {"photo_wait_1", 7},
                {"photo_wait_2", 3}});
    for (int frame : {1, 2}) {
        openFrame(frame);
        EXPECT_TRUE(shows(view_->getFramePicture(),
                          ("phv_defFrame" + std::to_string(frame) + ".jpg").c_str()))
            << "frame " << frame;
        EXPECT_EQ(view_->getCount(), 1) << "only the picture that loads waits";
        // The undecodable picture in slot 1 gets no sprite, and the good one is still found as
        // slot 2, so skipping does not renumber the tray.
        ASSERT_NE(trayPhoto(2), nullptr);
        // The view is taken off before the next round opens the other frame and view_ is replaced.
        view_->removeFromParent();
    }
    // 0 and 6 are the nearest numbers outside the frames 1 to 5.
    EXPECT_EQ(PhotoView::createWithFrameIdx(0), nullptr);
    EXPECT_EQ(PhotoView::createWithFrameIdx(6), nullptr);
    EXPECT_TRUE(logged("PhotoView: no frame 6"));
}

TEST_F(PhotoWallTest, AnEmptyTrayShowsTheTipAndTouchesDoNothing) {
    openFrame(4);
    EXPECT_EQ(view_->getCount(), 0);
    EXPECT_EQ(countPlays("sound/Photowall_11.mp3"), 1u) << "the no-pictures-yet voice";
    bool tip = false;
    for (stage::Node* child : view_->getPanel()->getChildren())
        tip = tip || shows(dynamic_cast<stage::Sprite*>(child), "phv_tip.png");
    EXPECT_TRUE(tip);
    // The drag begins on the panel with no picture there to pick up and ends on the frame, where a
    // real picture would have been hung.
    drag(world({302, 200}), world(PhotoView::kFramePictureAt));
    advance(0.6);
    EXPECT_FALSE(view_->isChanged());
    EXPECT_EQ(view_->getParent(), scene()) << "a touch on the dim layer does not close the view";
}

TEST_F(PhotoWallTest, BackKeyClosesTheFrameViewAsItsCloseButtonDoes) {
    openFrame(5);
    clearLogs();
    // Both presses arrive before time advances, while the view is still on the scene. The second
    // must add neither a notice nor another request to the host.
    stage::Director::getInstance()->getKeypadDispatcher()->dispatchBack();
    stage::Director::getInstance()->getKeypadDispatcher()->dispatchBack();
    EXPECT_EQ(closes_.photoViews, (std::vector<std::pair<int, bool>>{{5, false}}));
    EXPECT_EQ(countLogs("actiontype 31"), 1u) << "one interstitial request";
    advance(0.3);
    EXPECT_EQ(view_->getParent(), nullptr);
}

TEST_F(PhotoWallTest, KeepingCutsThePictureToTheFrameAndFilesItAsWaiting) {
    struct Case {
        int w, h;
        Point left, right;  // where the kept picture shows red and green
    };
    // Wider than 4 : 5 loses its sides; taller loses top and bottom, keeping both halves.
    const Case cases[] = {{800, 400, {10, 250}, {390, 250}}, {300, 900, {20, 10}, {380, 490}}};
    for (const Case& c : cases) {
        Store::purgeSharedDic();
        openShareMenu(twoColourPicture(c.w, c.h));
        const stage::Sprite* shown = menu_->getSharedImage();
        const stage::Size v = stage::Director::getInstance()->getVisibleSize();
        EXPECT_NEAR(shown->boundingBox().size.height, v.height - 205, 0.01);
        EXPECT_NEAR(menu_->getFrame()->boundingBox().size.height, v.height - 120, 0.01);
        const Point at = shown->getPosition();
        clearLogs();
        ASSERT_TRUE(menu_->toApp());
        ASSERT_TRUE(menu_->toApp()) << "the same picture kept twice";
        advance(2.0 / 60);  // the second write is filed in the frame after this one
        EXPECT_EQ(shown->getPosition(), at);
        EXPECT_NEAR(shown->boundingBox().size.height, v.height - 205, 0.01) << "scale restored";
        EXPECT_EQ(countLogs("actiontype 7"), 2u) << "the host says it was saved, twice";
        const int first = place("photo_wait_1");
        const int second = place("photo_wait_2");
        EXPECT_NE(first, 0);
        EXPECT_NE(second, 0);
        EXPECT_NE(first, second);
        stage::Image kept;
        ASSERT_TRUE(kept.initWithImageFile(picture(second)));
        EXPECT_EQ(kept.getWidth(), 402);
        EXPECT_EQ(kept.getHeight(), 502);
        const stage::Color4B l = kept.getPixel(int(c.left.x), int(c.left.y));
        const stage::Color4B r = kept.getPixel(int(c.right.x), int(c.right.y));
        EXPECT_GT(l.r, 200);
        EXPECT_LT(l.g, 60);
        EXPECT_GT(r.g, 200);
        EXPECT_LT(r.r, 60);
        closeMenuAndForgetPhotos();
    }
}

// Once the menu stands still it holds the photo's shown pixels and its own
// texels packed; what it keeps is byte for byte what the photo as taken gives.
TEST_F(PhotoWallTest, TheMenuHoldsThePhotoAsShownAndKeepsItAsTaken) {
    startShareMenu(screenPicture());
    ASSERT_TRUE(menu_->toApp()) << "kept from the photo itself, while the menu pops in";
    advance(0.3);
    const stage::Sprite* shown = ShownPicture::showing(menu_->getSharedImage());
    ASSERT_NE(shown, menu_->getSharedImage()) << "shrunk once it stands still";
    const stage::Director* d = stage::Director::getInstance();
    const stage::Size box = menu_->getSharedImage()->boundingBox().size;
    EXPECT_LE(shown->getTexture()->getPixelsWide(), box.width * d->getScaleX() + 2);
    EXPECT_LE(shown->getTexture()->getPixelsHigh(), box.height * d->getScaleY() + 2);
    EXPECT_LT(menu_->packedBytes(), 768u * 1152 * 4 / 4);
    ASSERT_TRUE(menu_->toApp()) << "kept from the packed texels";
    advance(2.0 / 60);
    ASSERT_NE(place("photo_wait_2"), 0);
    EXPECT_EQ(fileBytes(picture(place("photo_wait_1"))), fileBytes(picture(place("photo_wait_2"))));
    closeMenuAndForgetPhotos();
}

// Keep and Share draw from the photo at its own size: pressing either starts
// inflating its packed texels on the worker pool, so that the release's frame
// only uploads them. The picture kept is the same either way.
TEST_F(PhotoWallTest, PressingKeepInflatesThePhotoOnThePoolBeforeTheRelease) {
    startShareMenu(screenPicture());
    advance(0.3);
    ASSERT_NE(ShownPicture::showing(menu_->getSharedImage()), menu_->getSharedImage());
    stage::Node* keep = nullptr;  // the last of the menu's buttons
    for (stage::Node* child : menu_->getChildren())
        if (auto* menu = dynamic_cast<stage::Menu*>(child)) keep = menu->getChildren().back();
    ASSERT_NE(keep, nullptr);
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "the button pressed, then released" : "kept at once");
        if (pressed) {
            touchDown(worldCentre(keep));
            advance(1.0 / 60);
        }
        finishWorkerJobs();  // the packing's deflate, and the inflating once pressed
        stage::LoadWork::take();
        if (pressed)
            touchUp(worldCentre(keep));
        else
            ASSERT_TRUE(menu_->toApp());
        EXPECT_EQ(stage::LoadWork::take().ranHere, pressed ? 0 : 1) << "inflated here";
        advance(2.0 / 60);
    }
    ASSERT_NE(place("photo_wait_2"), 0);
    EXPECT_EQ(fileBytes(picture(place("photo_wait_1"))), fileBytes(picture(place("photo_wait_2"))));
    closeMenuAndForgetPhotos();
}

// The kept picture is encoded and written off the frame that kept it; the
// store names it only once its file is whole, so a run ended mid-write never
// leaves the store naming a half-written file. A failed write is filed nowhere
// and the host is not told it was saved.
TEST_F(PhotoWallTest, AKeptPictureIsFiledOnlyOnceItsFileIsWhole) {
    const std::string store = Store::getPhotosLocationFilePath();
    auto storeOnDiskNames = [&](int n) {
        std::ifstream in(store);
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return xml.find("<string>" + std::to_string(n) + "</string>") != std::string::npos;
    };
    struct Case {
        const char* what;
        bool writable;
    };
    for (const Case c : {Case{"written", true}, Case{"unwritable", false}}) {
        SCOPED_TRACE(c.what);
        Store::purgeSharedDic();
        fs::remove(store);
        fs::remove_all(picture(1));
        // A folder where the picture goes: the rename over it fails.
        if (!c.writable) fs::create_directory(picture(1));
        openShareMenu(twoColourPicture(80, 100));
        clearLogs();
        ASSERT_TRUE(menu_->toApp());
        EXPECT_FALSE(storeOnDiskNames(1)) << "filed before the frame ended";
        EXPECT_EQ(countLogs("actiontype 7"), 0u);
        advance(1.0 / 60);  // the rest of the frame that kept it
        EXPECT_FALSE(storeOnDiskNames(1));
        advance(1.0 / 60);
        EXPECT_EQ(storeOnDiskNames(1), c.writable);
        EXPECT_EQ(countLogs("actiontype 7"), c.writable ? 1u : 0u);
        EXPECT_EQ(place("photo_wait_1"), c.writable ? 1 : 0);
        if (c.writable) {
            stage::Image kept;
            EXPECT_TRUE(kept.initWithImageFile(picture(1)));
            EXPECT_EQ(kept.getWidth(), 402);
        } else {
            EXPECT_TRUE(logged("could not write " + picture(1))) << "the failure is said";
        }
        menu_->removeFromParent();
        fs::remove_all(picture(1));
    }
    fs::remove(store);
}

// Whatever reads the store sees a picture kept in this very frame: the write
// still going is finished and filed first (the start scene reads the wall).
TEST_F(PhotoWallTest, ReadingTheStoreFilesAKeepStillBeingWritten) {
    fs::remove(Store::getPhotosLocationFilePath());
    openShareMenu(twoColourPicture(80, 100));
    ASSERT_TRUE(menu_->toApp());
    const std::string shown = Store::getPhotoNameWithWaitIdx(1);
    EXPECT_EQ(shown, picture(1));
    stage::Image kept;
    EXPECT_TRUE(kept.initWithImageFile(shown));
    menu_->removeFromParent();
    fs::remove(picture(1));
    fs::remove(Store::getPhotosLocationFilePath());
}

// Share and Keep are pictures a child's finger fits on, along the frame's
// bottom rim and clear of the photo; a tap on Keep keeps.
TEST_F(PhotoWallTest, ShareAndKeepTakeAChildsFinger) {
    openShareMenu(twoColourPicture(40, 50));
    stage::Menu* buttons = nullptr;
    for (stage::Node* child : menu_->getChildren())
        if (auto* m = dynamic_cast<stage::Menu*>(child)) buttons = m;
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->getChildren().size(), 3u);  // close, share, keep
    const stage::Sprite* photo = menu_->getSharedImage();
    const stage::Rect shown(photo->getParent()->convertToWorldSpace(photo->getBoundingBox().origin),
                            photo->getBoundingBox().size);
    for (size_t i : {1u, 2u}) {
        auto* item = static_cast<stage::MenuItem*>(buttons->getChildren()[i]);
        const stage::Rect picture = item->getBoundingBox();
        EXPECT_GE(picture.size.height, 88) << i;
        EXPECT_GE(item->touchArea().size.width, 88) << i;
        EXPECT_LE(buttons->convertToWorldSpace({0, picture.getMaxY()}).y, shown.getMinY()) << i;
    }
    tap(worldCentre(buttons->getChildren()[2]));
    advance(0.1);
    EXPECT_NE(place("photo_wait_1"), 0) << "kept by a tap on Keep";
}

// The photo shows only through the frame's window: beside its top corners the
// frame's rounded rim is drawn, not the photo, while the photo shows inside.
TEST_F(PhotoWallTest, ThePhotosCornersFollowTheFramesRoundedWindow) {
    openShareMenu(twoColourPicture(60, 90));  // a screen's proportion, red left, green right
    advance(0.5);
    stage::RefPtr<stage::Image> drawn(drawScene());
    drawn->release();  // held by `drawn` alone
    const stage::Sprite* photo = menu_->getSharedImage();
    auto at = [&](Point local) {
        const Point p = photo->getParent()->convertToWorldSpace(local);
        return drawn->getPixel(static_cast<int>(p.x),
                               drawn->getHeight() - 1 - static_cast<int>(p.y));
    };
    auto red = [](stage::Color4B c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    auto green = [](stage::Color4B c) { return c.g > 200 && c.r < 60 && c.b < 60; };
    const stage::Rect box = photo->getBoundingBox();
    EXPECT_FALSE(red(at({box.getMinX() + 2, box.getMaxY() - 2}))) << "top left corner";
    EXPECT_FALSE(green(at({box.getMaxX() - 2, box.getMaxY() - 2}))) << "top right corner";
    EXPECT_TRUE(red(at({box.getMinX() + 40, box.getMidY()})));
    EXPECT_TRUE(green(at({box.getMaxX() - 40, box.getMidY()})));
}

TEST_F(PhotoWallTest, ClosingTheShareMenuByButtonOrBackKeyTellsItsListenerOnce) {
    for (bool backKey : {false, true}) {
        // Both rounds share one listener, so its count starts again from zero.
        closes_.shareMenus = 0;
        openShareMenu(twoColourPicture(40, 50));
        clearLogs();
        if (backKey)
            stage::Director::getInstance()->getKeypadDispatcher()->dispatchBack();
        else
            menu_->close();
        // This extra close follows either way of closing and must change neither the notice count
        // nor the host request count.
        menu_->close();
        EXPECT_EQ(closes_.shareMenus, 1) << backKey;
        EXPECT_EQ(countLogs("actiontype 31"), 1u) << backKey;
        // The notice goes out at once, while the menu itself stays on the scene until its closing
        // has run.
        EXPECT_EQ(menu_->getParent(), scene());
        advance(0.3);
        EXPECT_EQ(menu_->getParent(), nullptr) << backKey;
    }
}

}  // namespace

namespace {

// Uses the fixture whose host_ records calls by action number, so the arguments passed to the host
// can be read back.
class ShareMenuHostTest : public BridgeGLTest {};

TEST_F(ShareMenuHostTest, ShareHandsThePictureToTheHostAndTheMenuStaysOpen) {
    stage::RenderTexture* canvas = stage::RenderTexture::create(40, 50);
    canvas->clear(0, 0, 1, 1);
    ShareMenu* menu = ShareMenu::create(stage::Sprite::createWithTexture(canvas->getTexture()));
    ASSERT_NE(menu, nullptr);
    stage::RefPtr<ShareMenu> held(menu);
    const std::string shot = writable_ + "/share-out.png";
    host_.shotPath = stage::HostValue(shot);
    menu->share();
    menu->share();
    advance(2.0 / 60);  // the host is asked once the picture's file is whole
    ASSERT_EQ(host_.count(HostAction::SharePhoto), 2u) << "each press opens the host's share sheet";
    EXPECT_NE(host_.argsOf(HostAction::SharePhoto)[0].find(shot), std::string::npos);
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(Store::getPhotoNameWithWaitIdx(1), "") << "sharing keeps nothing for the wall";
    // Off a screen its opening waits: an action running would be its closing.
    EXPECT_EQ(menu->numberOfRunningActions(), 0u) << "no closing";
    Store::purgeSharedDic();
}

// What the host is handed is the photo as taken, before and after the menu
// lets its full texture go.
TEST_F(ShareMenuHostTest, TheSharedPictureIsThePhotoAsTaken) {
    stage::FileUtils::getInstance()->setSearchPaths({SALON_SOURCE_DIR "/resources/image/"});
    stage::RefPtr<stage::Scene> scene(stage::Scene::create());
    stage::Director::getInstance()->runWithScene(scene.get());
    ShareMenu* menu = ShareMenu::create(screenPicture());
    ASSERT_NE(menu, nullptr);
    stage::RefPtr<ShareMenu> held(menu);
    const std::string shot = writable_ + "/share-out.png";
    host_.shotPath = stage::HostValue(shot);
    scene->addChild(menu);
    menu->share();
    advance(2.0 / 60);
    const std::string before = fileBytes(shot);
    ASSERT_FALSE(before.empty());
    advance(0.3);
    ASSERT_NE(ShownPicture::showing(menu->getSharedImage()), menu->getSharedImage());
    fs::remove(shot);
    menu->share();
    advance(2.0 / 60);
    EXPECT_EQ(fileBytes(shot), before);
    menu->removeFromParent();
    Store::purgeSharedDic();
}

}  // namespace
