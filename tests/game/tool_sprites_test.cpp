/*
 * Checks the shelf's small sprites on their own: how an icon rises, rocks and sinks, where its tip
 * is, and how page dots and dragged pictures choose their texture. The suite shares one headless
 * GL view, and each test writes plain pictures to a resource folder before any sprite is created.
 * Almost every picture has its own size, so a sprite's content size tells which file it loaded.
 * Files left unwritten are part of the tests too, since they exercise the paths for absent
 * pictures.
 */
#include <memory>
#include <string>

#include "GameTestFixture.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/tools/PageSprite.h"
#include "game/tools/ToolDetailDrag.h"
#include "game/tools/ToolIconSprite.h"

using stage::Point;

class ToolSpriteTest : public GameTest {
protected:
    static void SetUpTestSuite() { view_.reset(stage::HeadlessGLView::create(64, 64)); }
    // Textures belong to the GL context, so the cache has to go while the view still exists.
    static void TearDownTestSuite() {
        stage::TextureCache::destroyInstance();
        view_.reset();
    }

    void SetUp() override {
        GameTest::SetUp();
        // Stops here without a context, because the sprites below load their pictures as GL
        // textures.
        ASSERT_NE(view_, nullptr) << "no surfaceless EGL context";
        stage::FileUtils::getInstance()->setSearchPaths({"image"});
        stage::FileUtils::getInstance()->createDirectory(resourceRoot_ + "/image");
        // Scissors with a shadow, the bottle without; a clamp with its jaws.
        writePicture("tsv_toolIcon_2.png", 40, 20);
        writePicture("tsv_toolIcon_2s.png", 44, 24);
        writePicture("tsv_toolIcon_3.png", 30, 60);
        writePicture("tsv_toolIcon_4.png", 30, 30);
        writePicture("tsv_toolIcon_4a.png", 11, 12);
        writePicture("tsv_toolIcon_4b.png", 13, 14);
        writePicture("tsv_toolIcon_13.png", 30, 30);
        writePicture("cpo_page.png", 10, 10);
        writePicture("cpo_page_sel.png", 16, 12);
        writePicture("tsv_page.png", 8, 8);
        scene_ = stage::Scene::create();
        // The scene must be running for its actions to advance. The recorded sound calls are
        // cleared last, so tests count only their own.
        stage::Director::getInstance()->runWithScene(scene_.get());
        advance(0.05);
        audio().clearCalls();
    }
    // The scene and its nodes are released before the base fixture takes down what they rely on.
    void TearDown() override {
        scene_.reset();
        GameTest::TearDown();
    }

    void writePicture(const std::string& name, int w, int h) {
        stage::RefPtr<stage::Image> image = new stage::Image();
        // The new image starts with its creator's reference and the RefPtr adds another. Giving up
        // the first leaves the RefPtr as sole owner, which frees the image on return.
        image.get()->release();
        image->initWithSize(w, h, stage::Color4B{90, 160, 220, 255});
        image->saveToFile(resourceRoot_ + "/image/" + name);
    }

    // Position and home are set to the same point, as for an icon at rest. Rising and sinking are
    // measured from the home position.
    ToolIconSprite* iconOnShelf(ToolsType type) {
        ToolIconSprite* icon = ToolIconSprite::create(type);
        icon->setPosition(100, 50);
        icon->setHomePos({100, 50});
        scene_->addChild(icon);
        return icon;
    }

    size_t sounds() const { return audio_calls("playEffect"); }
    size_t audio_calls(const char* kind) const {
        // The base accessor is not const, hence the cast; the call list is only read.
        return const_cast<ToolSpriteTest*>(this)->audio().callsOf(kind).size();
    }

    static inline std::unique_ptr<stage::HeadlessGLView> view_;
    stage::RefPtr<stage::Scene> scene_;
};

TEST_F(ToolSpriteTest, RisesRocksWithItsSoundAndOnlyOnce) {
    ToolIconSprite* icon = iconOnShelf(ToolsTypeScissors);
    ASSERT_NE(icon->getShadow(), nullptr);
    // The shadow is centred on the 40 by 20 picture, at (20, 10), and its z-order of -1 draws it
    // behind the icon.
    EXPECT_EQ(icon->getShadow()->getPosition(), Point(20, 10));
    EXPECT_EQ(icon->getShadow()->getZOrder(), -1);

    icon->setSelStatus(true);
    EXPECT_TRUE(icon->isSelected());
    EXPECT_FALSE(icon->getShadow()->isVisible());
    // By 0.25 s the icon is 30 units up, from 50 to 80, and its sound has played. The rocking then
    // reaches -5 degrees at 0.45 s and 5 at 0.65 s, and is level again with no action left at 1.25
    // s. A restart by the second call would shift all the later readings.
    advance(0.25);
    EXPECT_EQ(icon->getPosition(), Point(100, 80));
    EXPECT_EQ(countPlays("sound/Common_scissors_1.mp3"), 1u);
    advance(0.2);
    EXPECT_NEAR(icon->getRotation(), -5, 0.01);
    icon->setSelStatus(true);  // already raised: the wobble goes on, no second sound
    advance(0.2);
    EXPECT_NEAR(icon->getRotation(), 5, 0.01);
    advance(0.6);  // 1.25 s in all
    EXPECT_NEAR(icon->getRotation(), 0, 0.01);
    EXPECT_EQ(icon->numberOfRunningActions(), 0u);
    EXPECT_EQ(countPlays("sound/Common_scissors_1.mp3"), 1u);
    EXPECT_FALSE(icon->getShadow()->isVisible());
}

TEST_F(ToolSpriteTest, SinksBackStraightAwayAndShowsItsShadowAtTheEnd) {
    ToolIconSprite* icon = iconOnShelf(ToolsTypeScissors);
    icon->setSelStatus(true);
    advance(0.35);  // in the middle of the wobble
    // At 0.35 s the icon is between level at 0.25 s and its full -5 degrees at 0.45 s, so the
    // toggle below interrupts a tilt in progress.
    EXPECT_LT(icon->getRotation(), -1);
    icon->switchSeled();
    EXPECT_FALSE(icon->isSelected());
    // The tilt must be cleared at once, not unwound, or the icon would sink at an angle.
    EXPECT_EQ(icon->getRotation(), 0);
    advance(0.2);
    // The shadow stays hidden while the icon is still coming down and returns only when it is
    // home, within 0.3 s.
    EXPECT_FALSE(icon->getShadow()->isVisible());
    EXPECT_EQ(icon->getRotation(), 0);
    advance(0.1);
    EXPECT_EQ(icon->getPosition(), Point(100, 50));
    EXPECT_TRUE(icon->getShadow()->isVisible());
}

// The tip lies a quarter of the picture to the left and a quarter up. For the 40 by 20 scissors
// that is (100 - 10, 50 + 5) = (90, 55), and for a 30 by 30 picture (92.5, 57.5). The bottle uses
// its own position instead.
TEST_F(ToolSpriteTest, ToolTipsSoundsAndKinds) {
    struct Case {
        ToolsType type;
        Point tip;  // icon at (100, 50)
        const char* sound;
        bool dragable;
    } cases[] = {
        {ToolsTypeScissors, {90, 55}, "sound/Common_scissors_1.mp3", true},
        {ToolsTypeGrowth, {100, 50}, "sound/Common_bottle_1.mp3", true},
        {ToolsTypeClamp1, {92.5f, 57.5f}, "sound/Common_touch.mp3", true},
        {ToolsTypePen, {92.5f, 57.5f}, nullptr, false},
    };
    for (const Case& c : cases) {
        ToolIconSprite* icon = iconOnShelf(c.type);
        ASSERT_NE(icon, nullptr) << c.type;
        EXPECT_EQ(icon->getTouchPs(), c.tip) << c.type;
        EXPECT_EQ(icon->isDragAble(), c.dragable) << c.type;
        // Cleared for every case, so the pen's expected silence is not hidden by an earlier tool's
        // sound.
        audio().clearCalls();
        icon->playRockSound();
        if (c.sound)
            EXPECT_EQ(countPlays(c.sound), 1u) << c.type;
        else
            EXPECT_EQ(sounds(), 0u) << c.type;
    }
}

TEST_F(ToolSpriteTest, BottleWithoutShadowAndTheClampsJaws) {
    ToolIconSprite* bottle = iconOnShelf(ToolsTypeGrowth);
    EXPECT_EQ(bottle->getShadow(), nullptr);
    EXPECT_EQ(bottle->getChildrenCount(), 0u);
    // Rising, sinking and showing the shadow must all work when there is no shadow at all.
    bottle->showShadow();
    bottle->setSelStatus(true);
    advance(1.3);
    bottle->setSelStatus(false);
    advance(0.3);
    EXPECT_EQ(bottle->getPosition(), Point(100, 50));
    EXPECT_FALSE(logged("tsv_toolIcon_3s"));  // an absent shadow is not an error

    ToolIconSprite* clamp = iconOnShelf(ToolsTypeClamp1);
    stage::Sprite* front = clamp->getActionJoint(true);
    stage::Sprite* back = clamp->getActionJoint(false);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    // The sizes tell the files apart: 13 by 14 is the picture ending in 4b, the front jaw, and 11
    // by 12 the one ending in 4a.
    EXPECT_EQ(front->getContentSize(), stage::Size(13, 14));
    EXPECT_EQ(back->getContentSize(), stage::Size(11, 12));
    EXPECT_EQ(ToolIconSprite::create(ToolsTypeHat), nullptr);  // no icon picture
}

TEST_F(ToolSpriteTest, PageDotSwapsItsPicture) {
    PageSprite* dot = PageSprite::create(3, true);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getPageNo(), 3);
    EXPECT_FALSE(dot->isSelected());
    auto* cache = stage::TextureCache::getInstance();
    // The cache keeps one texture per file, so comparing pointers shows which picture the dot is
    // using.
    EXPECT_EQ(dot->getTexture(), cache->textureForKey("cpo_page.png"));
    dot->switchSelecteStatus(true);
    EXPECT_EQ(dot->getTexture(), cache->textureForKey("cpo_page_sel.png"));
    // The texture rectangle has to follow the new picture. Keeping the old 10 by 10 would cut off
    // the 16 by 12 one.
    EXPECT_EQ(dot->getTextureRect(), stage::Rect(0, 0, 16, 12));
    dot->switchSelecteStatus(false);
    EXPECT_EQ(dot->getTexture(), cache->textureForKey("cpo_page.png"));
    EXPECT_EQ(dot->getTextureRect(), stage::Rect(0, 0, 10, 10));

    EXPECT_EQ(PageSprite::getFileName(false, false), "tsv_page.png");
    EXPECT_EQ(PageSprite::getFileName(false, true), "tsv_page_sel.png");
    EXPECT_EQ(PageSprite::getFileName(true, true), "cpo_page_sel.png");
    // No tsv_page_sel.png was written, so this dot meets a missing picture when it is selected.
    PageSprite* shelfDot = PageSprite::create(1, false);
    ASSERT_NE(shelfDot, nullptr);
    shelfDot->switchSelecteStatus(true);  // no selected picture: keeps the plain one
    EXPECT_EQ(shelfDot->getTexture(), cache->textureForKey("tsv_page.png"));
}

TEST_F(ToolSpriteTest, DragSpriteWithoutTextureKeepsTypeAndIndex) {
    // A null texture is accepted: the sprite is still created and still knows which tool and entry
    // it stands for.
    ToolDetailDrag* empty = ToolDetailDrag::create(nullptr, ToolsTypeHeaddress, 7);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getToolType(), ToolsTypeHeaddress);
    EXPECT_EQ(empty->getIdx(), 7);
    stage::Texture2D* tex = stage::TextureCache::getInstance()->addImage("tsv_toolIcon_4a.png");
    ToolDetailDrag* drag = ToolDetailDrag::create(tex, ToolsTypeHat, 2);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->getContentSize(), stage::Size(11, 12));
    EXPECT_EQ(drag->getIdx(), 2);
}
