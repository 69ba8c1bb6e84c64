#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ScreenTestFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/ui/ShownPicture.h"

namespace {

class ShownPictureTest : public ScreenTest {
protected:
    void TearDown() override {
        stage::Director::getInstance()->setFrameSize(frameBefore_);
        ScreenTest::TearDown();
    }
    // The scene as the frame shows it, in frame pixels (release it).
    stage::Image* drawFrame() {
        const stage::Director* d = stage::Director::getInstance();
        const stage::Size frame = d->getFrameSize();
        const stage::Rect vp = d->getViewportRect();
        stage::RenderTexture* rt = stage::RenderTexture::create(static_cast<int>(frame.width),
                                                                static_cast<int>(frame.height));
        rt->beginWithClear(0.2f, 0.4f, 0.6f, 1);
        rt->drawNode(scene(), {d->getScaleX(), 0, 0, d->getScaleY(), vp.origin.x, vp.origin.y});
        rt->end();
        return rt->newImage();
    }
    const stage::Size frameBefore_ = stage::Director::getInstance()->getFrameSize();
};

// Rounding may move a channel by one step where a sample falls between texels
// at a picture's soft edge; nothing else may change.
void expectTheSamePixels(const stage::Image& before, const stage::Image& after) {
    ASSERT_EQ(before.getDataLen(), after.getDataLen());
    size_t moved = 0;
    int most = 0;
    for (size_t i = 0; i < before.getDataLen(); ++i) {
        const int by = std::abs(before.getData()[i] - after.getData()[i]);
        moved += by != 0;
        most = std::max(most, by);
    }
    EXPECT_LE(most, 1);
    EXPECT_LE(moved, before.getDataLen() / 10000);
}

// A picture shown at a fraction of its size, at places that fall between
// pixels, inside a moved parent, alone or as a card with pictures on it and a
// button that stays live: once shrunk the frame shows the same pixels from a
// texture no larger than the pixels it covers.
TEST_F(ShownPictureTest, TheFrameShowsTheSamePixelsFromTheFewTexelsItCovers) {
    struct Case {
        stage::Size frame;
        const char* picture;
        float scale;
        stage::Point at;
        bool card;
    };
    const Case cases[] = {
        {{768, 1152}, "rv_bg.png", 0.2f, {500.3f, 541.7f}, false},
        {{768, 1152}, "sharem_bg.png", 0.82f, {384, 598.5f}, false},
        {{192, 288}, "rv_bg.png", 0.2f, {500, 541}, false},
        {{192, 288}, "sharem_bg.png", 0.82f, {384.1f, 598.5f}, false},
        {{1536, 2304}, "rv_frame.png", 0.35f, {200.45f, 300.55f}, false},
        {{768, 1152}, "ttv_bg.png", 0.35f, {100, 330}, true},
        {{192, 288}, "rv_bg.png", 1, {384, 596}, true},
    };
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        SCOPED_TRACE(c.frame.width);
        stage::Director::getInstance()->setFrameSize(c.frame);
        stage::Layer* parent = stage::Layer::create();
        parent->setPosition(13.25f, -7.5f);
        scene()->addChild(parent);
        stage::Sprite* sprite = stage::Sprite::create(c.picture);
        ASSERT_NE(sprite, nullptr);
        sprite->getTexture()->setAntiAliasTexParameters();
        sprite->setScale(c.scale);
        sprite->setPosition(c.at);
        parent->addChild(sprite);
        stage::Sprite* onCard = nullptr;
        stage::Sprite* button = nullptr;
        if (c.card) {
            onCard = stage::Sprite::create("ttv_tar_1.png");
            onCard->setPosition(200, 300);
            sprite->addChild(onCard, 1);
            button = stage::Sprite::create("cpo_star.png");
            button->setPosition(30, 40);
            sprite->addChild(button, 5);
        }
        const stage::Rect box = sprite->boundingBox();
        stage::Image* before = drawFrame();

        ASSERT_TRUE(ShownPicture::shrink(sprite, {button}));
        EXPECT_FALSE(ShownPicture::shrink(sprite)) << "once is enough";
        stage::AutoreleasePool::current().clear();
        stage::Image* after = drawFrame();
        expectTheSamePixels(*before, *after);

        const stage::Texture2D* held = ShownPicture::showing(sprite)->getTexture();
        const float k = stage::Director::getInstance()->getScaleX();
        EXPECT_LE(held->getPixelsWide(), box.size.width * k + 2);
        EXPECT_LE(held->getPixelsHigh(), box.size.height * k + 2);
        EXPECT_EQ(sprite->getTexture(), nullptr) << "the picture itself is let go";
        EXPECT_EQ(cache->textureForKey(c.picture), nullptr) << "by the cache too";
        EXPECT_EQ(sprite->boundingBox().size, box.size) << "layout reads as before";
        if (c.card) {
            EXPECT_FALSE(onCard->isVisible());
            EXPECT_EQ(onCard->getTexture(), nullptr);
            EXPECT_TRUE(button->isVisible()) << "what stays live is drawn as before";
            EXPECT_NE(button->getTexture(), nullptr);
            EXPECT_TRUE(ShownPicture::grow(sprite));
            EXPECT_EQ(ShownPicture::showing(sprite), nullptr)
                << "its owner gives the pictures back";
        }
        before->release();
        after->release();
        parent->removeFromParent();
    }
}

// A card whose contents stay live keeps only its own picture at the pixels it
// covers, drawn where that picture was: the pages and buttons on it, on its
// own level or above, still show over it, what lies below it still under it.
// An opaque picture on whole pixels stays opaque, so the renderer still draws
// it without blending and lets what covers it hide it.
TEST_F(ShownPictureTest, ACardsOwnPictureGivesWayUnderItsLiveContents) {
    struct Case {
        const char* picture;
        stage::Point at;
        bool opaque;
    };
    stage::Director* d = stage::Director::getInstance();
    d->setFrameSize({192, 288});
    const stage::Point centre = d->getVisibleRect().center();
    stage::TextureCache* cache = stage::TextureCache::getInstance();
    for (const Case& c : {Case{"cpv_bg.jpg", centre, true}, Case{"cpo_bg.png", centre, false},
                          Case{"cpv_bg.jpg", centre + stage::Point(0.5f, 0), false}}) {
        SCOPED_TRACE(c.picture);
        stage::Sprite* card = stage::Sprite::create(c.picture);
        ASSERT_NE(card, nullptr);
        card->setPosition(c.at);
        scene()->addChild(card);
        stage::Node* below = stage::Sprite::create("ttv_tar_1.png");
        below->setPosition(200, 300);
        card->addChild(below, -1);
        stage::Node* level = stage::Sprite::create("rv_frame.png");
        level->setPosition(300, 400);
        card->addChild(level, 0);
        stage::Node* above = stage::Sprite::create("cpo_star.png");
        above->setPosition(320, 420);
        card->addChild(above, 1);
        // What comes below the card after the shrink (a burst behind it) is
        // drawn below it too.
        stage::RefPtr<stage::Node> later(stage::Sprite::create("ttv_tar_1.png"));
        later->setPosition(330, 420);
        card->addChild(later.get(), -1);
        stage::Image* before = drawFrame();
        later->removeFromParent();

        ASSERT_TRUE(ShownPicture::shrinkOwnPicture(card));
        card->addChild(later.get(), -1);
        stage::AutoreleasePool::current().clear();
        stage::Image* after = drawFrame();
        expectTheSamePixels(*before, *after);
        const stage::Texture2D* held = ShownPicture::showing(card)->getTexture();
        EXPECT_LE(held->getPixelsWide() * held->getPixelsHigh(),
                  (card->getContentSize().width / 4 + 2) * (card->getContentSize().height / 4 + 2));
        EXPECT_EQ(held->isOpaque(), c.opaque);
        EXPECT_EQ(cache->textureForKey(c.picture), nullptr);
        for (stage::Node* n : {below, level, above}) EXPECT_TRUE(n->isVisible());
        before->release();
        after->release();
        card->removeFromParent();
        stage::AutoreleasePool::current().clear();
    }
}

// Nothing to gain, or a transform the frame's pixels cannot line up with.
TEST_F(ShownPictureTest, LeavesAloneWhatItCannotShrink) {
    stage::Director::getInstance()->setFrameSize({768, 1152});
    struct Case {
        const char* what;
        float scale, rotation;
    };
    for (Case c : {Case{"full size", 1, 0}, Case{"turned", 0.3f, 30}, Case{"mirrored", -0.3f, 0}}) {
        SCOPED_TRACE(c.what);
        stage::Sprite* sprite = stage::Sprite::create("rv_frame.png");
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        sprite->setPosition(300, 400);
        scene()->addChild(sprite);
        EXPECT_FALSE(ShownPicture::shrink(sprite));
        EXPECT_EQ(ShownPicture::showing(sprite), sprite);
        sprite->removeFromParent();
    }
    EXPECT_FALSE(ShownPicture::shrink(stage::Sprite::create()));
}

}  // namespace
