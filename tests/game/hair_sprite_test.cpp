/*
 * Builds hair pieces straight from the factories and checks what cutting, growing, restyling,
 * selecting and dyeing do to them. The earlier tests look at fields, colours and picture names;
 * the last two draw pieces into render textures and compare pixels. A piece reaches its other half
 * through the partner pointer, and the boolean last argument of cutHair, growHair, changeHairType
 * and selectTip decides whether the change is passed along it. A test that writes lengthIdx by
 * hand calls refreshContext before it looks at the picture.
 */
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "engine/gl_support.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/model/ColorSprite.h"
#include "game/model/HairSprite.h"

namespace {

// Holds the latest pair from makePair. The scene keeps the pieces alive, so the pointers are plain
// and are overwritten when a test makes another pair.
class HairSpriteTest : public ModelTest {
protected:
    // A bottom pair as the model makes it: partners, hanging from one point.
    void makePair(int type = 1) {
        left_ = HairSprite::create(type, HairLevelBottom, false);
        right_ = HairSprite::create(type, HairLevelBottom, true);
        ASSERT_NE(left_, nullptr);
        ASSERT_NE(right_, nullptr);
        left_->partner = right_;
        right_->partner = left_;
        for (HairSprite* p : {left_, right_}) {
            // The left picture is anchored at its top right corner and the right one at its top
            // left, so at one position they meet along x 216.6 and hang down from y 1028.2.
            p->setPosition(216.6f, 1028.2f);
            scene()->addChild(p);
        }
    }
    HairSprite* left_ = nullptr;
    HairSprite* right_ = nullptr;
};

TEST_F(HairSpriteTest, FactoriesSetLevelAnchorFlipsAndPictures) {
    HairSprite* left = HairSprite::create(1, HairLevelMiddle, false);
    HairSprite* right = HairSprite::create(1, HairLevelMiddle, true);
    HairSprite* bangs = HairSprite::createMagicBangs();
    ASSERT_TRUE(left && right && bangs);
    EXPECT_EQ(left->getAnchorPoint(), stage::Point(1, 1));
    EXPECT_EQ(right->getAnchorPoint(), stage::Point(0, 1));
    EXPECT_EQ(bangs->getAnchorPoint(), stage::Point(0.5f, 1));
    // Undyed, a piece shows its picture itself, mirrored on the right.
    EXPECT_FALSE(left->isFlipX() || left->isFlipY());
    EXPECT_TRUE(right->isFlipX());
    EXPECT_EQ(left->lengthIdx, 4);
    EXPECT_FALSE(left->getColorSprite()->isFlipX());
    EXPECT_TRUE(right->getColorSprite()->isFlipX());
    EXPECT_TRUE(right->getLightSprite()->isFlipX());
    // The name is put together from level, type and length, here middle, 1 and 4, with an h after
    // the type for the light picture.
    EXPECT_TRUE(shows(left->getLightSprite(), "hair_mid1h_4.png"));
    EXPECT_EQ(left->getLightSprite()->getZOrder(), 6);
    // The bangs have no style and no picture until the tool gives them one.
    EXPECT_EQ(bangs->hairLevel, HairLevelMagicBangs);
    EXPECT_EQ(bangs->hairType, -1);
    EXPECT_EQ(bangs->getColorSprite(), nullptr);
    bangs->changeHairType(2, true);
    EXPECT_TRUE(shows(bangs->getLightSprite(), "hair_mb_2h.png"));
    EXPECT_EQ(HairSprite::hairFileName(HairLevelTop, 10, 3), "hair_top10_3.png");
    EXPECT_EQ(HairSprite::lightFileName(HairLevelBottom, 7, 1), "hair_bot7h_1.png");
}

TEST_F(HairSpriteTest, CutAndGrowStayWithinOneToFourAndTakeThePartnerAlong) {
    struct Case {
        int own, partner;
        bool cut;
        int ownAfter, partnerAfter;
    } cases[] = {
        {4, 4, true, 3, 3},   // an ordinary cut: both shorter
        {2, 3, false, 3, 4},  // grow: each one step
        {1, 4, true, 1, 4},   // at the shortest: nothing, the longer partner untouched
        {4, 2, false, 4, 2},  // at the longest: nothing
    };
    for (const Case& c : cases) {
        makePair();
        // refreshContext brings the picture in line with the number just written. It must run
        // before the pointer below is taken, or that would still be the picture of the starting
        // length 4.
        left_->lengthIdx = c.own;
        left_->refreshContext();
        right_->lengthIdx = c.partner;
        right_->refreshContext();
        ColorSprite* before = left_->getColorSprite();
        // In the row {1, 4, cut} the piece called is already at 1, so the partner stays at 4
        // although it could be shortened. With {2, 3, grow} both move, to 3 and 4.
        c.cut ? left_->cutHair(true) : left_->growHair(true);
        EXPECT_EQ(left_->lengthIdx, c.ownAfter) << c.own << (c.cut ? " cut" : " grow");
        EXPECT_EQ(right_->lengthIdx, c.partnerAfter) << c.own << (c.cut ? " cut" : " grow");
        if (c.own == c.ownAfter) {
            EXPECT_EQ(left_->getColorSprite(), before) << "reloaded";
        }
    }
}

TEST_F(HairSpriteTest, MagicBangsAreNeverCutOrGrown) {
    HairSprite* bangs = HairSprite::createMagicBangs();
    bangs->changeHairType(3, false);
    const int length = bangs->lengthIdx;
    // A type was set first because bangs have no colour sprite without one, and comparing two null
    // pointers would prove nothing.
    ColorSprite* picture = bangs->getColorSprite();
    bangs->cutHair(true);
    bangs->growHair(true);
    EXPECT_EQ(bangs->lengthIdx, length);
    EXPECT_EQ(bangs->getColorSprite(), picture);
}

TEST_F(HairSpriteTest, RestyleToTheSameTypeLeavesThePartnerAsItIs) {
    makePair();
    right_->changeHairType(5, false);
    // The left piece already has type 1, so the 5 survives on the right even with the flag true. A
    // real change, to 8 below, reaches both.
    left_->changeHairType(1, true);
    EXPECT_EQ(right_->hairType, 5);
    left_->changeHairType(8, true);
    EXPECT_EQ(left_->hairType, 8);
    EXPECT_EQ(right_->hairType, 8);
    EXPECT_TRUE(shows(right_->getLightSprite(), "hair_bot8h_4.png"));
}

TEST_F(HairSpriteTest, SelectionBlinksBothPiecesAndEndsWhite) {
    makePair();
    left_->selectTip(true, true);
    EXPECT_TRUE(left_->tipSelected);
    EXPECT_TRUE(right_->tipSelected);
    advance(0.5);
    EXPECT_EQ(left_->getColor(), (stage::Color3B{150, 150, 150}));
    EXPECT_EQ(right_->getLightSprite()->getColor(), (stage::Color3B{150, 150, 150}));
    // Selecting again restarts nothing: the blink keeps its phase.
    left_->selectTip(true, true);
    // At 0.75 seconds in all the colour is on its way back from 150 to white. The single running
    // action shows that the second call did not stack another blink on the first.
    advance(0.25);
    EXPECT_GT(left_->getColor().r, 150);
    EXPECT_LT(left_->getColor().r, 255);
    EXPECT_EQ(left_->numberOfRunningActions(), 1u);

    // The blink is switched off between its dark end and white, so stopping the action is not
    // enough: white has to be put back, on the light sprite too.
    left_->selectTip(false, true);
    for (HairSprite* p : {left_, right_}) {
        EXPECT_FALSE(p->tipSelected);
        EXPECT_EQ(p->getColor(), stage::Color3B::white());
        EXPECT_EQ(p->getLightSprite()->getColor(), stage::Color3B::white());
        EXPECT_EQ(p->numberOfRunningActions(), 0u);
    }
}

// getCutedHairMinY picks its height by level, type and length: the middle of the box for some
// styles, the lower edge of the box for a piece at length 1, otherwise the lower end of the next
// shorter picture. The style goes first, as middle type 7 gives the middle even at length 1. It
// counts per level: type 9 gives the middle for bottom hair but the shorter picture for middle and
// top hair.
TEST_F(HairSpriteTest, CutHeightCases) {
    auto heightOf = [](const char* file) {
        return stage::Sprite::create(file)->getContentSize().height;
    };
    struct Case {
        HairLevel level;
        int type, length;
        enum { Position, Middle, Bottom, Shorter } expect;
    } cases[] = {
        {HairLevelBottom, 9, 4, Case::Middle}, {HairLevelMiddle, 7, 4, Case::Middle},
        {HairLevelMiddle, 7, 1, Case::Middle}, {HairLevelMiddle, 8, 2, Case::Middle},
        {HairLevelTop, 3, 1, Case::Bottom},    {HairLevelBottom, 2, 3, Case::Shorter},
        {HairLevelTop, 9, 4, Case::Shorter},   {HairLevelMiddle, 9, 4, Case::Shorter},
    };
    for (const Case& c : cases) {
        HairSprite* piece = HairSprite::create(c.type, c.level, false);
        piece->setPosition(216.6f, 1028.2f);
        piece->lengthIdx = c.length;
        piece->refreshContext();
        const stage::Rect box = piece->getBoundingBox();
        float want = 0;
        switch (c.expect) {
            case Case::Middle:
                want = box.getMidY();
                break;
            case Case::Bottom:
                want = box.getMinY();
                break;
            default:
                // The piece hangs by its top edge, so its lower end is y minus the picture height.
                // Bottom type 2 at length 3 expects 1028.2 less the height of hair_bot2_2.png.
                want = 1028.2f -
                       heightOf(HairSprite::hairFileName(c.level, c.type, c.length - 1).c_str());
        }
        EXPECT_FLOAT_EQ(piece->getCutedHairMinY(), want)
            << "level " << c.level << " type " << c.type << " length " << c.length;
    }
    HairSprite* bangs = HairSprite::createMagicBangs();
    bangs->setPosition(214.6f, 863.2f);
    bangs->changeHairType(1, false);
    EXPECT_FLOAT_EQ(bangs->getCutedHairMinY(), 863.2f);
}

// Before any dye lies on it a piece shows its picture in the hair colour
// without a render pass; it must look as the composed picture does, blinking
// too.
TEST_F(HairSpriteTest, UndyedPieceLooksAsItsComposedPicture) {
    auto* blank = stage::RenderTexture::create(768, 1152);
    blank->clear(0, 0, 0, 0);
    for (bool right : {false, true})
        for (stage::Color3B tint : {stage::Color3B::white(), stage::Color3B{150, 150, 150}}) {
            HairSprite* piece = HairSprite::create(2, HairLevelMiddle, right);
            const int w = static_cast<int>(piece->getContentSize().width);
            const int h = static_cast<int>(piece->getContentSize().height);
            // Lays the picture exactly over the w by h texture: the left piece hangs from its top
            // right corner, so x is w, the right one from its top left, so x is 0.
            piece->setPosition(right ? 0.0f : static_cast<float>(w), static_cast<float>(h));
            piece->setColor(tint);
            auto* rt = stage::RenderTexture::create(w, h);
            piece->updateColorWithoutDye({170, 81, 58});
            EXPECT_FALSE(piece->isShowingDye());
            gltest::drawInto(rt, piece);
            // Read back now, because the composed piece is drawn into the same texture. The image
            // belongs to the caller and is released at the end of the round.
            stage::Image* direct = rt->newImage();
            piece->updateColorRender({170, 81, 58}, blank);
            EXPECT_TRUE(piece->isShowingDye());
            // A render texture holds its rows bottom up, hence the vertical flip. The right piece
            // needs no horizontal flip any more, as its mirroring is already in the composed
            // pixels.
            EXPECT_TRUE(piece->isFlipY());
            EXPECT_FALSE(piece->isFlipX());
            gltest::drawInto(rt, piece);
            stage::Image* composed = rt->newImage();
            // The opaque count guards the comparison: two empty images would show no difference
            // either.
            int differ = 0, opaque = 0;
            for (int y = 0; y < h; y += 2)
                for (int x = 0; x < w; x += 2) {
                    if (composed->getPixel(x, y).a > 0) ++opaque;
                    if (!near(direct->getPixel(x, y), composed->getPixel(x, y), 2)) ++differ;
                }
            EXPECT_GT(opaque, 100);
            EXPECT_EQ(differ, 0) << (right ? "right" : "left") << " tint " << int(tint.r);
            direct->release();
            composed->release();
        }
}

// The right piece, dyed with a plain colour, is drawn as the left one mirrored
// about the common hanging point.
TEST_F(HairSpriteTest, RightPieceIsTheMirrorOfTheLeft) {
    for (HairLevel level : {HairLevelBottom, HairLevelMiddle, HairLevelTop}) {
        HairSprite* left = HairSprite::create(4, level, false);
        HairSprite* right = HairSprite::create(4, level, true);
        auto* canvas = stage::RenderTexture::create(768, 1152);
        canvas->clear(0, 0, 0, 0);
        const int w = static_cast<int>(left->getContentSize().width);
        const int h = static_cast<int>(left->getContentSize().height);
        ASSERT_EQ(right->getContentSize(), left->getContentSize());
        // Twice the width, with both pieces at (w, h): the left one fills columns 0 to w - 1 and
        // the right one w to 2w - 1.
        auto* rt = stage::RenderTexture::create(2 * w, h);
        for (HairSprite* p : {left, right}) {
            p->setPosition(static_cast<float>(w), static_cast<float>(h));
            p->updateColorRender({200, 120, 40}, canvas);
        }
        rt->beginWithClear(0, 0, 0, 0);
        rt->drawNode(left);
        rt->drawNode(right);
        rt->end();
        stage::Image* img = rt->newImage();
        int opaque = 0, differ = 0;
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                const stage::Color4B a = img->getPixel(x, y);
                // Columns are paired from the outer edges inward: with w = 100, column 0 meets 199
                // and column 99 meets 100.
                const stage::Color4B b = img->getPixel(2 * w - 1 - x, y);
                if (a.a > 0) ++opaque;
                if (!near(a, b, 2)) ++differ;
            }
        img->release();
        EXPECT_GT(opaque, 100) << "level " << level;
        EXPECT_EQ(differ, 0) << "level " << level;
    }
}

}  // namespace
