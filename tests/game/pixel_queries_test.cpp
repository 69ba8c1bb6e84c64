/*
 * Checks the pixel queries against textures whose texels are known: whether a point touches a node
 * tree, which colour lies under it, and what share of two pictures agrees. The touch and colour
 * tests build a small sprite tree and pass a point in the space of the tree's parent, with a 1 x 1
 * render texture as probe. Both touch functions get the same points and must give the same
 * answers.
 */
#include "engine/gl_support.h"
#include "engine/scene/Sprite.h"
#include "game/model/PixelQueries.h"

using namespace stage;
using gltest::makeTexture;

namespace {

// A row of texels of alpha 0, 50, 51 and 255 (white, straight alpha), its
// bottom-left corner at (10, 20) in its parent's space: texel i covers
// x 10 + i .. 11 + i.
Sprite* alphaRamp() {
    Sprite* s = Sprite::createWithTexture(makeTexture(
        4, 1,
        {{255, 255, 255, 0}, {255, 255, 255, 50}, {255, 255, 255, 51}, {255, 255, 255, 255}}));
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 20);
    return s;
}

}  // namespace

class PixelQueryTest : public GLTest {};

TEST_F(PixelQueryTest, TouchedOnlyAboveAlphaFifty) {
    RenderTexture* probe = RenderTexture::create(1, 1);
    Sprite* s = alphaRamp();
    struct Case {
        float x;
        bool touched;
    } cases[] = {{10, false}, {11, false}, {12, true}, {13, true}, {14, false}, {9, false}};
    // x 10 and 11 fall on alpha 0 and 50 and miss, x 12 and 13 on 51 and 255 and hit, so 50 itself
    // does not count; x 14 and 9 lie past either end of the row.
    for (const Case& c : cases) {
        EXPECT_EQ(isTouchedWithPixels({c.x, 20}, s, probe), c.touched) << "x " << c.x;
        EXPECT_EQ(isTouchedByReadBack({c.x, 20}, s, probe), c.touched) << "x " << c.x;
    }
    EXPECT_EQ(s->getPosition(), Point(10, 20));  // put back where it was
}

TEST_F(PixelQueryTest, WholeTreeCountsAndThePointIsInTheParentsSpace) {
    RenderTexture* probe = RenderTexture::create(1, 1);
    Sprite* parent = alphaRamp();
    Sprite* child = Sprite::createWithTexture(makeTexture(1, 1, {{0, 0, 255, 255}}));
    child->setAnchorPoint({0, 0});
    child->setPosition(-5, 0);  // left of the ramp, outside the parent's box
    parent->addChild(child);
    parent->setScale(2);  // the box now spans x 10..18, the child 0..2
    // x 1 falls in the child and x 3 in the gap between child and ramp. x 15 maps to (15 - 10) / 2
    // = 2.5, texel 2 with alpha 51, a hit; x 11 maps to 0.5, texel 0 with alpha 0, a miss.
    for (auto test : {isTouchedWithPixels, isTouchedByReadBack}) {
        EXPECT_TRUE(test({1, 20}, parent, probe));
        EXPECT_FALSE(test({3, 20}, parent, probe));
        EXPECT_TRUE(test({15, 21}, parent, probe));
        EXPECT_FALSE(test({11, 21}, parent, probe));
    }
}

TEST_F(PixelQueryTest, ColourUnderThePointAndNothingOutsideTheBox) {
    RenderTexture* probe = RenderTexture::create(1, 1);
    Sprite* parent =
        Sprite::createWithTexture(makeTexture(2, 1, {{255, 0, 0, 255}, {0, 255, 0, 128}}));
    parent->setAnchorPoint({0, 0});
    parent->setPosition(10, 20);
    Sprite* child = Sprite::createWithTexture(makeTexture(1, 1, {{0, 0, 255, 255}}));
    child->setAnchorPoint({0, 0});
    child->setPosition(-1, 0);  // drawn just left of the parent's box
    parent->addChild(child);

    EXPECT_TRUE(near(getColorWithTouchedPs({10, 20}, parent, probe), {255, 0, 0, 255}));
    // Colours come back premultiplied: full green at alpha 128 reads as 128.
    EXPECT_TRUE(near(getColorWithTouchedPs({11, 20}, parent, probe), {0, 128, 0, 128}));
    EXPECT_TRUE(isTouchedWithPixels({9, 20}, parent, probe));
    // The child makes this point a touch, yet the colour query stops at the parent's own box, x
    // 10..12, and gives an empty colour.
    EXPECT_EQ(getColorWithTouchedPs({9, 20}, parent, probe), (Color4B{}));
    EXPECT_EQ(getColorWithTouchedPs({10, 25}, parent, probe), (Color4B{}));
}

TEST_F(PixelQueryTest, CompareTextureCountsPixelsWithinTen) {
    auto filled = [](int w, int h, Color4B c) {
        RenderTexture* rt = RenderTexture::create(w, h);
        rt->clear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        return rt;
    };
    const Color4B base{100, 150, 200, 220};
    RenderTexture* a = filled(4, 4, base);
    struct Case {
        const char* name;
        RenderTexture* b;
        float want;
    } cases[] = {
        {"same picture", filled(4, 4, base), 1.0f},
        {"red off by 10", filled(4, 4, {110, 150, 200, 220}), 1.0f},
        {"alpha off by 10 below", filled(4, 4, {100, 150, 200, 210}), 1.0f},
        {"blue off by 11", filled(4, 4, {100, 150, 211, 220}), 0.0f},
        {"green off by 11 below", filled(4, 4, {100, 139, 200, 220}), 0.0f},
        {"other size", filled(4, 5, base), 0.0f},
        {"missing", nullptr, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(compareTexture(a, c.b), c.want) << c.name;
    EXPECT_FLOAT_EQ(compareTexture(nullptr, a), 0.0f);

    // One pixel of sixteen redrawn 11 away.
    RenderTexture* b = filled(4, 4, base);
    // The opaque dot keeps the red, green and blue of the base and raises alpha from 220 to 255, a
    // difference of 35, so its one pixel no longer agrees.
    Sprite* dot = Sprite::createWithTexture(makeTexture(1, 1, {{100, 150, 200, 255}}));
    dot->setAnchorPoint({0, 0});
    dot->setPosition(2, 1);
    b->begin();
    b->drawNode(dot);
    b->end();
    EXPECT_FLOAT_EQ(compareTexture(a, b), 15.0f / 16.0f);
}
