#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "GameTestFixture.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/LoadWork.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/bridge/JNICommon.h"
#include "game/sound/KPAudio.h"
#include "game/ui/CurtainPicture.h"
#include "game/ui/LoadingLayer.h"

namespace {

// A main layer that counts what reaches it.
class CountingLayer : public stage::Layer {
public:
    int touches = 0;
    int backs = 0;
    bool init() override {
        if (!Layer::init()) return false;
        // Only touch is switched on here. The back key has to be enabled from outside: the fixture
        // does it for the old layer, the transition for the next one.
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(stage::Touch*) override {
        // Returning true claims the touch.
        ++touches;
        return true;
    }
    void keyBackClicked() override { ++backs; }
};

// The layer entered: remembers what the world looked like when it was
// initialised.
class NextLayer : public CountingLayer {
public:
    // Must be set before init() runs, because init() reads its parent.
    stage::Layer* previous = nullptr;
    // Negative means not yet initialised; the tests rely on that to tell that init() has not run.
    double initAt = -1;
    bool previousGone = false;
    bool texturePurged = false;
    bool init() override {
        initAt = stage::Clock::getInstance()->now();
        previousGone = previous->getParent() == nullptr;
        // Proves a purge only if the test has put the spare texture into the cache beforehand.
        texturePurged = stage::TextureCache::getInstance()->textureForKey("spare") == nullptr;
        return CountingLayer::init();
    }
};

class TransitionTest : public GameTest {
protected:
    static void SetUpTestSuite() { view_.reset(stage::HeadlessGLView::create(64, 64)); }
    // Textures need the GL context for their release, so the cache is destroyed before the view.
    static void TearDownTestSuite() {
        stage::TextureCache::destroyInstance();
        view_.reset();
    }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_NE(view_, nullptr) << "no surfaceless EGL context";
        writeCurtain();
        stage::FileUtils::getInstance()->setSearchPaths({"image"});
        scene_ = stage::Scene::create();
        stage::Director::getInstance()->runWithScene(scene_.get());
        old_ = stage::createAutoreleased<CountingLayer>();
        scene_->addChild(old_.get());
        old_->setKeypadEnabled(true);
        next_ = new NextLayer();
        next_->previous = old_.get();
        advance(0.1);
    }
    void TearDown() override {
        next_.reset();
        old_.reset();
        scene_.reset();
        GameTest::TearDown();
    }

    void writeCurtain() {
        stage::RefPtr<stage::Image> image = new stage::Image();
        image.get()->release();
        // Larger than the 768 by 1152 design size that the notice test sets, so the picture can
        // cover the screen.
        image->initWithSize(800, 1200, stage::Color4B{200, 120, 160, 255});
        std::string dir = resourceRoot_ + "/image";
        stage::FileUtils::getInstance()->createDirectory(dir);
        image->saveToFile(dir + "/lola_bg.jpg");
    }

    // A texture that no node uses.
    void addSpareTexture() {
        stage::RefPtr<stage::Image> image = new stage::Image();
        image.get()->release();
        image->initWithSize(4, 4, stage::Color4B{1, 2, 3, 255});
        // Once this function returns, the cache alone holds the texture, which makes it a
        // candidate for the purge.
        stage::TextureCache::getInstance()->addImage(image.get(), "spare");
    }

    void tap() {
        auto* touches = stage::Director::getInstance()->getTouchDispatcher();
        touches->touchesBegan(1, {384, 576});
        touches->touchesEnded(1, {384, 576});
    }
    void back() { stage::Director::getInstance()->getKeypadDispatcher()->dispatchBack(); }

    // The test never adds the curtain to the scene: setCurrentAndNextLayer() does that. The
    // returned pointer stays usable only as long as something holds the curtain, so tests that
    // look at it after the end keep a RefPtr.
    LoadingLayer* startTransition(bool showBanner) {
        LoadingLayer* curtain = LoadingLayer::create();
        // The constructor's reference of next_ goes to the curtain; the test
        // holds one of its own.
        curtain->setCurrentAndNextLayer(old_.get(), next_.get(), showBanner);
        return curtain;
    }

    static inline std::unique_ptr<stage::HeadlessGLView> view_;
    stage::RefPtr<stage::Scene> scene_;
    stage::RefPtr<CountingLayer> old_;
    stage::RefPtr<NextLayer> next_;
};

// The next layer is initialised only after the old one is gone and textures
// purged, behind the curtain, and added when the curtain starts going up.
TEST_F(TransitionTest, NextLayerInitialisedAfterOldGoneAndPurgeAddedAsTheCurtainRises) {
    addSpareTexture();
    const double t0 = now();
    startTransition(false);
    advance(0.3);
    EXPECT_LT(next_->initAt, 0);
    advance(0.1);
    EXPECT_NEAR(next_->initAt - t0, 0.35, 0.04);
    EXPECT_TRUE(next_->previousGone);
    EXPECT_TRUE(next_->texturePurged);
    advance(1.7);
    EXPECT_EQ(next_->getParent(), nullptr);
    advance(0.1);
    EXPECT_EQ(next_->getParent(), scene_.get());
}

// A layer that asks for a picture file while it is built.
class PictureLayer : public NextLayer {
public:
    stage::RefPtr<stage::Texture2D> picture;
    bool init() override {
        picture = stage::TextureCache::getInstance()->addImage("next.png");
        return NextLayer::init();
    }
};

// The pictures a layer asks for while it is built decode and upload behind
// the curtain: the frame that first shows the layer has none left to load.
TEST_F(TransitionTest, PicturesOfTheNextLayerAreLoadedBeforeItShows) {
    stage::Image image;
    image.initWithSize(300, 200, stage::Color4B{10, 200, 30, 128});
    ASSERT_TRUE(image.saveToFile(resourceRoot_ + "/image/next.png"));
    next_->release();  // the set-up's layer goes to no curtain here
    auto* layer = new PictureLayer();
    layer->previous = old_.get();
    next_ = layer;
    startTransition(false);
    advance(0.4);
    ASSERT_NE(layer->picture.get(), nullptr);
    // The test's frames take no time at all: give the worker time to decode.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    advance(1.7);
    EXPECT_TRUE(layer->picture->isLoaded());
    EXPECT_EQ(layer->getParent(), nullptr);
    stage::LoadWork::take();
    advance(0.1);
    ASSERT_EQ(layer->getParent(), scene_.get());
    EXPECT_EQ(stage::LoadWork::take().uploads, 0) << "uploaded in the frame that showed it";
    EXPECT_EQ(layer->picture->getDrawnBounds(), (stage::Texture2D::TexelBox{0, 0, 300, 200}));
}

// The curtain's picture is asked for ahead of the first change and kept: no
// change reads, decodes or uploads it again, whatever the purges drop.
TEST_F(TransitionTest, TheCurtainPictureIsReadyAheadAndKeptFromOneChangeToTheNext) {
    CurtainPicture::getInstance()->prepare();
    stage::Texture2D* curtain = stage::TextureCache::getInstance()->textureForKey("lola_bg.jpg");
    ASSERT_NE(curtain, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // for the worker to decode it
    advance(1.0 / 60);
    EXPECT_TRUE(curtain->isLoaded()) << "uploaded in a frame before any change";

    stage::LoadWork::take();
    startTransition(false);
    advance(2.6);
    stage::LoadWork done = stage::LoadWork::take();
    EXPECT_EQ(done.filesRead, 0);
    EXPECT_LT(done.uploadedTexels, 800 * 1200) << "the notice's texels, not the curtain's";

    // A second change, after the purges of the first, draws the same texture.
    stage::TextureCache::getInstance()->removeUnusedTextures();
    advance(1.0 / 60);
    EXPECT_EQ(stage::TextureCache::getInstance()->textureForKey("lola_bg.jpg"), curtain);
    stage::RefPtr<NextLayer> third(new NextLayer());
    third.get()->release();
    third->previous = next_.get();
    third->retain();  // the curtain takes this reference over
    LoadingLayer::create()->setCurrentAndNextLayer(next_.get(), third.get(), false);
    advance(2.6);
    EXPECT_EQ(stage::LoadWork::take().filesRead, 0);
    EXPECT_EQ(third->getParent(), scene_.get());
}

TEST_F(TransitionTest, InputIsOffUntilTheEnd) {
    const double t0 = now();
    LoadingLayer* curtain = startTransition(false);
    stage::RefPtr<LoadingLayer> keep = curtain;
    // Tries both kinds of input every 0.1 s for as long as the curtain is up, so a gap in the
    // blocking at any stage would be counted.
    while (now() - t0 < 2.45) {
        tap();
        back();
        advance(0.1);
    }
    // The next layer has had touch enabled since its init() at about 2.15 s, so for the last part
    // of the loop the curtain must keep the taps from it.
    EXPECT_EQ(old_->touches + next_->touches, 0);
    EXPECT_EQ(old_->backs + next_->backs, 0);
    EXPECT_FALSE(old_->isKeypadEnabled());

    advance(0.1);
    EXPECT_EQ(curtain->getParent(), nullptr);
    tap();
    back();
    EXPECT_EQ(next_->touches, 1);
    // The next layer never enables its keypad itself, so this press arrives only if the transition
    // did so.
    EXPECT_EQ(next_->backs, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
}

TEST_F(TransitionTest, CurtainComesDownCoversAndGoesUp) {
    stage::RefPtr<LoadingLayer> curtain = startTransition(false);
    ASSERT_EQ(curtain->getChildrenCount(), 1u);
    // Held so that it can still be examined after it has been taken off the curtain.
    stage::RefPtr<stage::Node> picture = curtain->getChildren()[0];
    // Half the visible height is where the picture's centre lies when it covers the screen; twice
    // that is the top edge, which its lower edge must clear before and after.
    const float covered = stage::Director::getInstance()->getVisibleSize().height / 2;
    EXPECT_GT(picture->getBoundingBox().getMinY(), covered * 2 - 1);  // above the screen
    advance(0.3);
    EXPECT_NEAR(picture->getPositionY(), covered, 0.5);
    // 2.1 s after the start the picture must not have moved yet; 0.3 s later it is up and removed.
    advance(1.8);
    EXPECT_NEAR(picture->getPositionY(), covered, 0.5);
    advance(0.3);
    EXPECT_EQ(picture->getParent(), nullptr);
    EXPECT_GT(picture->getBoundingBox().getMinY(), covered * 2 - 1);
}

// Notice rides on the curtain above the scene while the loading data is held.
TEST_F(TransitionTest, NoticeRidesOnTheCurtain) {
    stage::Director* d = stage::Director::getInstance();
    // The larger scale wins: 1536 / 768 = 2 against 2048 / 1152 = 1.78. So 2048 / 2 = 1024 of the
    // 1152 design points are visible in height, and the origin lies at (1152 - 1024) / 2 = 64.
    d->setFrameSize({1536, 2048});  // cut at top and bottom: origin y > 0
    d->setDesignResolutionSize(768, 1152, stage::ResolutionPolicy::NoBorder);
    // The test needs the program's own loading data and fails if the variable naming its folder is
    // not set.
    const char* resources = std::getenv("SALON_RESOURCES");
    ASSERT_NE(resources, nullptr);
    std::filesystem::copy_file(std::string(resources) + "/image/loading.ExportJson",
                               resourceRoot_ + "/image/loading.ExportJson");
    auto* armatures = stage::ArmatureDataManager::getInstance();

    LoadingLayer* layer = startTransition(false);
    EXPECT_EQ(layer->getParent(), scene_.get());
    EXPECT_EQ(layer->getZOrder(), 586);
    // The loading data is registered as soon as the transition starts and must be released again
    // by its end.
    EXPECT_TRUE(armatures->isFileRegistered("loading.ExportJson"));
    stage::Node* curtain = layer->getChildren().at(0);
    EXPECT_EQ(curtain->getZOrder(), 0);
    ASSERT_EQ(curtain->getChildrenCount(), 1u);
    auto* notice = dynamic_cast<stage::Label*>(curtain->getChildren()[0]);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getString(),
              "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
              "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。");
    EXPECT_EQ(notice->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(notice->getFontSize(), 18);
    EXPECT_EQ(notice->getColor(), (stage::Color3B{0, 0, 0}));
    EXPECT_EQ(notice->getZOrder(), 999999);

    advance(0.3);  // curtain down, at the centre
    const stage::Point origin = d->getVisibleOrigin();
    // The notice is a child of the moving picture, so its place on the screen is measured once
    // that has come to rest. With an origin of (0, 64) it is expected at (384, 164).
    const stage::Point at = curtain->convertToWorldSpace(notice->getPosition());
    EXPECT_GT(origin.y, 0);
    EXPECT_NEAR(at.x, d->getVisibleSize().width * 0.5f + origin.x, 0.01);
    EXPECT_NEAR(at.y, origin.y + 100, 0.01);

    advance(2.4);
    EXPECT_FALSE(armatures->isFileRegistered("loading.ExportJson"));
}

// A layer whose initialisation fails.
class BrokenLayer : public stage::Layer {
public:
    bool init() override { return false; }
};

TEST_F(TransitionTest, MissingCurtainOrBrokenNextLayerStillEndsTheTransition) {
    struct Case {
        const char* what;
        bool curtainMissing;
        bool nextBroken;
        const char* logLine;
    };
    const Case cases[] = {
        {"curtain missing", true, false, "curtain picture lola_bg.jpg is missing"},
        {"next layer broken", false, true, "the next layer failed to initialise"},
    };
    // The cases share one scene, so each has to leave it ready for the next. The picture deleted
    // in the first stays deleted in the second, which counts only its own log line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.curtainMissing) std::filesystem::remove(resourceRoot_ + "/image/lola_bg.jpg");
        // The case before has taken the old layer out of the scene, so it is put back.
        if (!old_->getParent()) scene_->addChild(old_.get());
        // The fixture's next layer hands its constructor's reference over.
        stage::Layer* next =
            c.nextBroken ? static_cast<stage::Layer*>(new BrokenLayer()) : next_.get();
        clearLogs();
        LoadingLayer::create()->setCurrentAndNextLayer(old_.get(), next, false);
        advance(2.6);
        EXPECT_EQ(countLogs(c.logLine), 1u);
        EXPECT_EQ(old_->getParent(), nullptr);
        // Only the next layer is left, or nothing when it could not be made.
        EXPECT_EQ(scene_->getChildrenCount(), c.nextBroken ? 0u : 1u);
        // Removes the layer just entered, or the next case would not find the scene empty at its
        // end.
        if (!c.nextBroken) scene_->removeAllChildren();
    }
}

// A curtain picture that is there but broken is reported as such, not as missing.
TEST_F(TransitionTest, UndecodableCurtainIsNotCalledMissing) {
    // Overwrites the picture with a few bytes that are no complete image: the file exists, but
    // decoding it fails.
    std::ofstream(resourceRoot_ + "/image/lola_bg.jpg", std::ios::binary) << "\xff\xd8\xff junk";
    clearLogs();
    LoadingLayer::create()->setCurrentAndNextLayer(old_.get(), next_.get(), false);
    advance(2.6);
    EXPECT_EQ(countLogs("curtain picture lola_bg.jpg cannot be decoded"), 1u);
    EXPECT_EQ(countLogs("missing"), 0u);
    // One decoder message means that the picture is not tried a second time.
    EXPECT_EQ(countLogs("Image: cannot decode"), 1u);
}

TEST_F(TransitionTest, DelayedSoundOfTheOldLayerNeverPlays) {
    // The first case is the control: without a transition the voice line is heard within 3 s, so
    // the silence in the second is due to the transition.
    const std::pair<bool, size_t> cases[] = {{false, 1}, {true, 0}};
    for (const auto& [transition, plays] : cases) {
        SCOPED_TRACE(transition);
        audio().clearCalls();
        KPAudio::sound.play("Freemode:001");  // a voice line due in 2 s
        if (transition) startTransition(false);
        advance(3.0);
        EXPECT_EQ(audio().callsOf("playEffect").size(), plays);
    }
}

TEST_F(TransitionTest, BannerFollowsShowBanner) {
    const std::pair<bool, size_t> cases[] = {{false, 0}, {true, 1}};
    for (const auto& [showBanner, requests] : cases) {
        SCOPED_TRACE(showBanner);
        JNICommon::showAdmob();  // shown before: the curtain hides it
        // Cleared after showAdmob(), so that call's own log lines are not counted as the
        // transition's.
        clearLogs();
        if (showBanner) {
            // The first case has used up the fixture's layers: the next one has been entered and
            // its spare reference handed over, and the old one is out of the scene.
            next_ = new NextLayer();
            next_->previous = old_.get();
            scene_->addChild(old_.get());
        }
        startTransition(showBanner);
        // Checked before any time passes: the banner is hidden at the very start, whichever way
        // showBanner is set.
        EXPECT_EQ(countLogs("callaction_void: actiontype 13"), 1u);
        advance(2.6);
        EXPECT_EQ(countLogs("callaction_void: actiontype 12"), requests);
        EXPECT_EQ(JNICommon::isAdmobShown(), showBanner);
    }
}

}  // namespace
