/*
 * Tests pictures on their way out of the game and back. Captures are made from a node or a file,
 * kept as the last screenshot, and saved to a path, the host's temporary folder or its album. The
 * camera and sharing calls write a picture to the path the host names, and the host is asked only
 * two frames later, when the file is complete. The camera's answer then travels through a frame to
 * the delegate layer in the running scene. Files are read back from disk, so format and pixels are
 * checked rather than only return values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "BridgeFixture.h"
#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/ZKUtils.h"
#include "game/ui/MainMenuDelegate.h"

namespace {

// Reads in binary mode so that comparisons are exact. A file that cannot be opened gives an empty
// string.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The picture at `path`, decoded; width 0 when it cannot be read.
stage::Image* readPicture(const std::string& path) {
    auto* image = new stage::Image();
    image->autorelease();
    if (!image->initWithImageFile(path)) image->initWithSize(0, 0);
    return image;
}

// Judges by the content and not by the extension, so a PNG written under a .jpg name is noticed.
stage::Image::Format formatOf(const std::string& path) {
    std::string b = bytesOf(path);
    return stage::Image::detectFormat(reinterpret_cast<const unsigned char*>(b.data()), b.size());
}

class BridgeScreenshotTest : public BridgeGLTest {
protected:
    // A 10 x 10 red sprite centred at (100, 100) in a container at the origin.
    stage::Node* redSquare() {
        stage::Node* container = stage::Node::create();
        stage::Sprite* sprite = stage::Sprite::create(writePicture("red.png", 10, 10, 255, 0, 0));
        sprite->setPosition(100, 100);
        container->addChild(sprite);
        return container;
    }
};

// A capture may move or rescale the node while drawing it, so position, anchor and scale are given
// unusual or known values first and compared afterwards.
TEST_F(BridgeScreenshotTest, CaptureInDesignUnitsLeavesTheNodeAsItWas) {
    stage::Node* node = redSquare();
    node->setPosition(3, 4);
    node->setScale(1.0f);
    node->setAnchorPoint({0.25f, 0.75f});
    // Without a rectangle the picture covers the visible area of 768 by 1152, however small the
    // node's content is.
    stage::Texture2D* whole = ZKUtils::captureScreen(node, false);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(ZKUtils::getLastScreenShotImage()->getWidth(), 768) << "the visible area";
    EXPECT_EQ(ZKUtils::getLastScreenShotImage()->getHeight(), 1152);
    EXPECT_EQ(node->getPosition(), (stage::Point{3, 4}));
    EXPECT_EQ(node->getAnchorPoint(), (stage::Point{0.25f, 0.75f}));
    EXPECT_EQ(node->getScaleX(), 1.0f);

    node->setPosition(0, 0);
    // The rectangle starts at (50, 50), so the square, which spans 95 to 105 in the scene, lies at
    // 45 to 55 in the picture. Pixel (50, 49) is inside it and (5, 5) is on the transparent
    // ground.
    ZKUtils::captureScreen(node, stage::Rect{50, 50, 100, 100}, false);
    stage::Image* image = ZKUtils::getLastScreenShotImage();
    ASSERT_EQ(image->getWidth(), 100);
    EXPECT_EQ(image->getPixel(50, 49), (stage::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image->getPixel(5, 5).a, 0);
    EXPECT_EQ(stage::TextureCache::getInstance()->textureForKey("_K_ZK_SC"),
              ZKUtils::getLastScreenShotTexture())
        << "the key names the latest capture";
}

TEST_F(BridgeScreenshotTest, CaptureInPixelsScalesByTheScreen) {
    stage::Director* d = stage::Director::getInstance();
    // A frame of 1152 by 1728 over a design of 768 by 1152 gives 1.5 pixels per unit, so the 100
    // unit rectangle becomes 150 pixels.
    d->setFrameSize({1152, 1728});
    d->setDesignResolutionSize(768, 1152, stage::ResolutionPolicy::NoBorder);
    stage::Node* node = redSquare();
    ZKUtils::captureScreen(node, stage::Rect{50, 50, 100, 100}, true);
    stage::Image* image = ZKUtils::getLastScreenShotImage();
    ASSERT_EQ(image->getWidth(), 150);
    ASSERT_EQ(image->getHeight(), 150);
    // The square, 15 pixels wide, centred at (100 - 50) x 1.5 = 75.
    EXPECT_EQ(image->getPixel(75, 74), (stage::Color4B{255, 0, 0, 255}));
    // The scaled square runs from 67.5 to 82.5, so column 66 is just outside it. A square drawn
    // too large or shifted to the left would show here.
    EXPECT_EQ(image->getPixel(66, 74).a, 0);
    EXPECT_EQ(node->getScaleX(), 1.0f);
    EXPECT_EQ(node->getPosition(), (stage::Point{0, 0}));
}

TEST_F(BridgeScreenshotTest, SavingTheLastScreenshotFromAnImage) {
    // Nothing has been captured yet, so there is nothing to save and the call reports failure.
    EXPECT_FALSE(ZKUtils::saveLastScreenShot(writable_ + "/none.png", false, false));
    // A 20 by 20 cut around the square leaves 5 units of empty border on each side: pixel (10, 10)
    // is red and (0, 0) is transparent.
    ZKUtils::captureScreen(redSquare(), stage::Rect{90, 90, 20, 20}, false);
    std::string png = writable_ + "/shot.png", jpg = writable_ + "/shot.jpg";
    ASSERT_TRUE(ZKUtils::saveLastScreenShot(png, false, true));
    // The second argument selects JPEG over PNG, as the two format checks below show.
    ASSERT_TRUE(ZKUtils::saveLastScreenShot(jpg, true, true));
    EXPECT_EQ(formatOf(png), stage::Image::Format::Png);
    EXPECT_EQ(formatOf(jpg), stage::Image::Format::Jpeg);
    EXPECT_EQ(readPicture(png)->getPixel(10, 10), (stage::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(readPicture(png)->getPixel(0, 0).a, 0) << "the corner outside the square";
    EXPECT_EQ(readPicture(jpg)->getWidth(), 20);
    // A write that fails is reported.
    EXPECT_FALSE(ZKUtils::saveLastScreenShot(writable_ + "/missing/folder/x.png", false, false));
}

// A capture from a file keeps a texture but no image, so saving works from the source file: it is
// copied when its format is the wanted one and encoded anew when it is not.
TEST_F(BridgeScreenshotTest, SavingTheLastScreenshotFromAFile) {
    std::string png = writePicture("photo.png", 8, 6, 0, 0, 255);
    ASSERT_NE(ZKUtils::captureScreenFromFile(png), nullptr);
    EXPECT_EQ(ZKUtils::getLastScreenShotImage(), nullptr);
    ASSERT_NE(ZKUtils::getLastScreenShotTexture(), nullptr);
    std::string asJpeg = writable_ + "/photo-copy.jpg", asPng = writable_ + "/photo-copy.png";
    ASSERT_TRUE(ZKUtils::saveLastScreenShot(asJpeg, true, false));
    EXPECT_EQ(formatOf(asJpeg), stage::Image::Format::Jpeg) << "a .png file is re-encoded";
    ASSERT_TRUE(ZKUtils::saveLastScreenShot(asPng, false, false));
    EXPECT_EQ(bytesOf(asPng), bytesOf(png)) << "copied byte for byte";

    ASSERT_NE(ZKUtils::captureScreenFromFile(asJpeg), nullptr);
    std::string again = writable_ + "/again.jpg";
    ASSERT_TRUE(ZKUtils::saveLastScreenShot(again, true, false));
    // JPEG is lossy, so encoding the picture again would be likely to change its bytes; equal
    // bytes point to a plain copy.
    EXPECT_EQ(bytesOf(again), bytesOf(asJpeg)) << "a .jpg file is copied";

    EXPECT_EQ(ZKUtils::captureScreenFromFile(writable_ + "/absent.png"), nullptr);
    // The failed capture also drops the earlier source, so a later save must fail instead of
    // quietly writing the previous picture.
    EXPECT_FALSE(ZKUtils::saveLastScreenShot(again, true, false));
    ZKUtils::releaseLastScreenShot();
    EXPECT_EQ(ZKUtils::getLastScreenShotTexture(), nullptr);
}

TEST_F(BridgeScreenshotTest, TheTemporaryFolderAndTheAlbum) {
    ZKUtils::captureScreen(redSquare(), stage::Rect{90, 90, 20, 20}, false);
    // The host has no answer for the folder yet, and the empty result stands for a save that did
    // not happen.
    EXPECT_EQ(ZKUtils::saveLastScreenShot(false, false), "") << "no folder from the host";
    host_.answers[hostCode(HostAction::TemporaryFolder)] = stage::HostValue(writable_ + "/");
    EXPECT_EQ(ZKUtils::saveLastScreenShot(true, false), writable_ + "/screenshot.jpg");
    EXPECT_EQ(formatOf(writable_ + "/screenshot.jpg"), stage::Image::Format::Jpeg);

    std::string album = writable_ + "/album";
    std::filesystem::create_directories(album);
    // Unlike the temporary folder, this one is answered without a trailing slash; the expected
    // path below still has exactly one before the file name.
    host_.answers[hostCode(HostAction::AlbumFolder)] = stage::HostValue(album);
    // Forgets the earlier folder requests, so the lists below hold only what the album save sends.
    host_.calls.clear();
    ASSERT_TRUE(ZKUtils::saveLastScreenShotToSystemAlbum("Tiara_", false, false));
    std::string path = album + "/Tiara_" + ZKUtils::getSystemYMDHMS() + ".png";
    EXPECT_EQ(formatOf(path), stage::Image::Format::Png);
    // The album save makes three requests: the folder, asked for with the name prefix, then the
    // new file's full path, then a change notice without text.
    EXPECT_EQ(host_.argsOf(HostAction::AlbumFolder), (std::vector<std::string>{"Tiara_"}));
    EXPECT_EQ(host_.argsOf(HostAction::AlbumNewFile), (std::vector<std::string>{path}));
    EXPECT_EQ(host_.argsOf(HostAction::AlbumChanged), (std::vector<std::string>{""}));

    // The prefix becomes part of a file name, so one that holds a path separator or is ".." is
    // refused before the host is asked anything, and each refusal is logged.
    for (const char* bad : {"../outside_", "a/b", ".."}) {
        host_.calls.clear();
        EXPECT_FALSE(ZKUtils::saveLastScreenShotToSystemAlbum(bad, false, false)) << bad;
        EXPECT_TRUE(host_.calls.empty()) << bad;
    }
    EXPECT_EQ(countLogs("saveLastScreenShotToSystemAlbum: refused the name"), 3u);
}

// The play view stands here: a layer that hears the in-play menu (the play
// view's own answer to the picture, its chime included, is tested with it).
class PictureTaker : public stage::Layer, public MainMenuDelegate {
public:
    static PictureTaker* create() { return stage::createAutoreleased<PictureTaker>(); }
    bool init() override { return stage::Layer::init(); }
    void callBackForMagicOK(stage::Sprite* picture) override {
        sizes.push_back(picture->getContentSize());
    }
    std::vector<stage::Size> sizes;
};

// Follows one camera request from the sprite to the file, to the host, and back to the delegate,
// then repeats the answer with a changed file and with unusable ones.
TEST_F(BridgeScreenshotTest, TheCameraRoundTripEndsInTheDelegate) {
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(stage::Layer::create());  // not a delegate: passed over
    PictureTaker* taker = PictureTaker::create();
    scene->addChild(taker);
    stage::Director::getInstance()->runWithScene(scene);
    frame();

    stage::Sprite* princess = stage::Sprite::create(writePicture("p.png", 10, 10, 0, 200, 0));
    princess->setScaleX(30.07f);
    princess->setScaleY(40.02f);
    princess->setPosition(333, 444);
    std::string shot = writable_ + "/camera-in.png";
    host_.shotPath = stage::HostValue(shot);
    ASSERT_TRUE(JNICommon::showCamera(princess));
    // The sprite is drawn into a picture of its own, yet must still stand at its place in the
    // scene afterwards.
    EXPECT_EQ(princess->getPosition(), (stage::Point{333, 444}));
    frame();
    EXPECT_EQ(host_.count(HostAction::Camera), 0u) << "asked once the file is whole";
    frame();
    stage::Image* sent = readPicture(shot);
    EXPECT_EQ(sent->getWidth(), 300) << "the bounding box of 300.7 by 400.2, truncated";
    EXPECT_EQ(sent->getHeight(), 400);
    // The text starts with the path the host itself gave, followed by the camera flags, each
    // written as 0 or 1.
    EXPECT_EQ(host_.argsOf(HostAction::Camera), (std::vector<std::string>{shot + "|1|0|0|1|1|"}));

    // The host composes its photo and answers from a thread of its own.
    std::string photo = writePicture("camera-out.png", 64, 48, 200, 100, 50);
    std::thread ui([&photo] { hostAnswers(0, photo.c_str(), hostCode(HostAction::Camera)); });
    // The thread uses photo by reference and the frame needs its answer, so it must finish before
    // either goes on.
    ui.join();
    frame();
    ASSERT_EQ(taker->sizes.size(), 1u);
    EXPECT_EQ(taker->sizes[0], (stage::Size{64, 48}));

    // A picture rewritten under the same name is read again.
    writePicture("camera-out.png", 32, 16, 1, 2, 3);
    hostAnswers(0, photo.c_str(), hostCode(HostAction::Camera));
    frame();
    ASSERT_EQ(taker->sizes.size(), 2u);
    EXPECT_EQ(taker->sizes[1], (stage::Size{32, 16}));

    // An answer naming no readable picture reaches no one, with one line.
    std::ofstream(writable_ + "/broken.png") << "not a picture";
    // Covers a file that is no picture, a file that does not exist and an empty path. Each gets
    // its own frame, since a second answer before the frame would replace the first.
    for (std::string bad : {writable_ + "/broken.png", writable_ + "/absent.png", std::string()})
        hostAnswers(0, bad.c_str(), hostCode(HostAction::Camera)), frame();
    EXPECT_EQ(taker->sizes.size(), 2u);
    EXPECT_EQ(countLogs("CameraCallBackObject: the camera's picture"), 3u);
}

// The calls return false when there is no path to write to, whether the host answers none or lacks
// the method altogether.
TEST_F(BridgeScreenshotTest, SharingAndAHostWithoutAPicturePath) {
    stage::Sprite* princess = stage::Sprite::create(writePicture("p.png", 10, 10, 0, 200, 0));
    EXPECT_FALSE(JNICommon::shareByActivityView(princess)) << "the host answers no path";
    stage::HostMethods::clear();
    EXPECT_FALSE(JNICommon::showCamera(princess)) << "no such host method";
    // Puts the fake host's methods back after the clear above, so that the rest of the test has a
    // host again.
    host_.install();
    // A path far longer than 256 bytes is kept whole.
    std::string folder = writable_;
    // Five folder names of 60 letters, each with its slash, add 305 characters, while every single
    // name stays short enough for common file systems.
    for (int i = 0; i < 5; ++i) folder += "/" + std::string(60, static_cast<char>('a' + i));
    std::filesystem::create_directories(folder);
    std::string path = folder + "/share.jpg";
    ASSERT_GT(path.size(), 300u);
    host_.shotPath = stage::HostValue(path);
    ASSERT_TRUE(JNICommon::shareByActivityView(princess));
    frame();
    frame();
    EXPECT_EQ(formatOf(path), stage::Image::Format::Jpeg);
    // The path is the middle one of three fields; the two texts around it are empty for this call.
    EXPECT_EQ(host_.argsOf(HostAction::SharePhoto), (std::vector<std::string>{"|" + path + "|"}));
    EXPECT_EQ(host_.count(HostAction::Camera), 0u);
}

// The picture is encoded and written off the frame of the tap; the host is
// asked on the next frame, and by then the file must be whole.
TEST_F(BridgeScreenshotTest, TheHostIsAskedToShareOnlyAWholeFile) {
    // The sprite is used again after several frames, so it is held here rather than left to the
    // autorelease pool.
    stage::RefPtr<stage::Sprite> held(
        stage::Sprite::create(writePicture("p.png", 10, 10, 0, 200, 0, 128)));
    stage::Sprite* princess = held.get();
    // The 10 by 10 picture becomes 200 by 200, which puts its centre at the pixel (100, 100) read
    // below.
    princess->setScale(20);
    const std::string path = writable_ + "/share.png";
    host_.shotPath = stage::HostValue(path);
    std::vector<std::pair<int, stage::Color4B>> seen;  // width and centre pixel, when asked
    // Opens the file at the very moment the host is asked. One that is missing or cannot be
    // decoded would be recorded with width 0.
    host_.onCall = [&](const FakeHost::Call& c) {
        if (c.code != hostCode(HostAction::SharePhoto)) return;
        stage::Image* file = readPicture(path);
        seen.emplace_back(file->getWidth(), file->getPixel(100, 100));
    };
    ASSERT_TRUE(JNICommon::shareByActivityView(princess));
    frame();  // the rest of the tap's frame
    EXPECT_TRUE(seen.empty()) << "not in the frame of the tap";
    frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 200);
    EXPECT_EQ(seen[0].second.a, 128);
    // With colour multiplied by alpha, green would be about 200 x 128 / 255 = 100, far outside the
    // tolerance of 1.
    EXPECT_NEAR(seen[0].second.g, 200, 1) << "straight alpha, as the picture has it";
    frame();
    EXPECT_EQ(seen.size(), 1u) << "asked once";

    // Two shares in one frame: the host hears of both, in order, each file whole.
    ASSERT_TRUE(JNICommon::shareByActivityView(princess));
    ASSERT_TRUE(JNICommon::shareByActivityView(princess));
    frame();
    frame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].first, 200);

    // A write that fails asks nothing and says so.
    const std::string blocked = writable_ + "/blocked.png";
    // A folder with something in it stands where the file should go, so the picture cannot be put
    // there.
    std::filesystem::create_directories(blocked + "/inside");
    host_.shotPath = stage::HostValue(blocked);
    ASSERT_TRUE(JNICommon::shareByActivityView(princess)) << "the write starts";
    frame();
    frame();
    EXPECT_EQ(seen.size(), 3u);
    // One request from the first share and two from the pair make three; the failed write adds
    // none.
    EXPECT_EQ(host_.count(HostAction::SharePhoto), 3u);
    EXPECT_EQ(countLogs("HostPictures: could not write " + blocked), 1u);
}

TEST_F(BridgeScreenshotTest, Tag15PurgesUnusedTexturesAndLeavesTheAnswerWaiting) {
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    std::string unused = writePicture("unused.png", 4, 4, 1, 1, 1);
    std::string used = writePicture("used.png", 4, 4, 2, 2, 2);
    ASSERT_NE(cache->addImage(unused), nullptr);
    stage::Sprite* holder = stage::Sprite::create(used);
    // Keeps the sprite, and with it the texture of used.png, alive over the frame. The other
    // texture is held by the cache alone, so the purge may take it.
    holder->retain();
    ZKUtils::showMessageYesNo("?", 1, receiver_,
                              zk_callback_selector(&RecordingReceiver::onAnswer));
    hostAnswers(3, "waiting", hostCode(HostAction::AskYesNo));
    // Comes after the answer with tag 3. The purge is told by the tag 15 and not by the action
    // code, which is 0 here, and it must not take the place of the waiting answer.
    hostAnswers(15, "", 0);
    frame();
    EXPECT_EQ(cache->textureForKey(unused), nullptr);
    EXPECT_NE(cache->textureForKey(used), nullptr);
    EXPECT_EQ(receiver_->got, (std::vector<std::pair<int, std::string>>{{3, "waiting"}}));
    // Balances the retain above.
    holder->release();
}

}  // namespace
