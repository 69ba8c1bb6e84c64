/*
 * Draws sprites that use their own shader programs into small off-screen textures and reads single
 * pixels back, so the rendered result is checked as well as the getters. ColorSprite filters the
 * channels through a designating colour, HSLSprite shifts hue and saturation, and StreamSprite
 * moves a streak of light over the picture. Pixels come back with premultiplied alpha, and y
 * counts from the bottom row. The stream tests share one texture cache key, so each has to remove
 * it at its end.
 */
#include <GLES2/gl2.h>

#include "engine/gl_support.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/TextureCache.h"
#include "game/model/ColorSprite.h"
#include "game/model/HSLSprite.h"
#include "game/model/StreamSprite.h"
#include "support/TempDir.h"

using namespace stage;
using gltest::drawInto;
using gltest::makeTexture;
using gltest::pixelAt;

namespace {

// 2 x 1 texels: an orange and a half-transparent teal (straight alpha).
Texture2D* twoTexels() {
    return makeTexture(2, 1, {{200, 120, 40, 255}, {20, 180, 160, 128}});
}

// Puts the sprite's origin corner on the target's origin, so with a texture of the target's size
// one texel lands on one pixel. The argument is returned so that the call can wrap a creation
// call.
template <class S>
S* placed(S* s) {
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    return s;
}

const Color4B kOrange{200, 120, 40, 255};
// The second texel multiplied by its alpha: 20 * 128 / 255 gives 10, 180 gives 90 and 160 gives
// 80, while the alpha stays 128.
const Color4B kTealPremultiplied{10, 90, 80, 128};

}  // namespace

class ColorSpriteTest : public GLTest {};

TEST_F(ColorSpriteTest, KeepsOnlyTheChosenChannelsAndComesBackPlain) {
    RenderTexture* rt = RenderTexture::create(2, 1);
    ColorSprite* s = placed(ColorSprite::createWithTexture(twoTexels()));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isShowOriginallyColor());
    // Grey 44 is the value held while no colour has been chosen; initialising again further down
    // brings it back.
    EXPECT_EQ(s->getCurrentDesignatingColor(), (Color3B{44, 44, 44}));

    drawInto(rt, s);
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), kOrange));
    EXPECT_TRUE(near(pixelAt(rt, 1, 0), kTealPremultiplied));

    s->setOpacity(100);  // the colour program does not read the vertex colour
    s->showDesignatingColor({255, 0, 0});
    EXPECT_FALSE(s->isShowOriginallyColor());
    drawInto(rt, s);
    // Full red keeps 200, while zero green and blue remove 120 and 40. The alpha is 255 and not
    // 100, which shows that the opacity had no effect.
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {200, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(rt, 1, 0), {10, 0, 0, 128}));

    // Kept to show that a change of colour, and later the return from plain drawing, go back to
    // this same program.
    GLProgram* own = s->getShaderProgram();
    s->showDesignatingColor({0, 255, 255});  // only the colour changes
    EXPECT_EQ(s->getShaderProgram(), own);
    drawInto(rt, s);
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {0, 120, 40, 255}));

    // The stock program does apply the opacity, so it must be full again before the pixels can
    // match the unfiltered values.
    s->setOpacity(255);
    s->showOriginallyColor();
    EXPECT_TRUE(s->isShowOriginallyColor());
    EXPECT_EQ(s->getShaderProgram(),
              GLProgramCache::getInstance()->getProgram(GLProgramCache::kPositionTextureColor));
    drawInto(rt, s);
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), kOrange));
    EXPECT_TRUE(near(pixelAt(rt, 1, 0), kTealPremultiplied));

    s->showDesignatingColor({0, 0, 255});
    EXPECT_EQ(s->getShaderProgram(), own);
    drawInto(rt, s);
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {0, 0, 40, 255}));

    ASSERT_TRUE(s->initWithTexture(twoTexels()));  // initialised again: plain, grey marker
    placed(s);
    s->setOpacity(102);  // plain again, so the opacity shows
    EXPECT_TRUE(s->isShowOriginallyColor());
    EXPECT_EQ(s->getCurrentDesignatingColor(), (Color3B{44, 44, 44}));
    drawInto(rt, s);
    // 102 / 255 = 0.4, so the premultiplied orange becomes 200 * 0.4 = 80, 120 * 0.4 = 48 and 40 *
    // 0.4 = 16.
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {80, 48, 16, 102}));
}

TEST_F(ColorSpriteTest, StampsOfDifferentColoursInOneRenderPass) {
    // Two sprites of one texture and program, drawn one after the other:
    // each keeps its own colour.
    RenderTexture* rt = RenderTexture::create(2, 1);
    // A white texel turns into the designating colour itself, so a mix-up between the two sprites
    // is visible at once.
    Texture2D* tex = makeTexture(1, 1, {{255, 255, 255, 255}});
    Node* root = Node::create();
    const Color3B colours[2] = {{255, 0, 0}, {0, 0, 255}};
    for (int i = 0; i < 2; ++i) {
        ColorSprite* s = placed(ColorSprite::createWithTexture(tex));
        s->setPositionX(float(i));
        s->showDesignatingColor(colours[i]);
        root->addChild(s);
    }
    // Both sprites go through a single draw. If the colour lived in the shared program alone, the
    // second sprite could overwrite it before the first is drawn, and both pixels would be blue.
    drawInto(rt, root);
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(rt, 1, 0), {0, 0, 255, 255}));
}

// The markers {1, 1, 1} and {2, 2, 2} act as selectors: bindCurIsMulticolor() turns the current
// designating colour into mode 1 or 2, so the colour has to be set before the call.
TEST_F(ColorSpriteTest, RainbowModesStayInTheirRanges) {
    struct Case {
        Color3B marker;
        int mode;
        // Inclusive bounds, in the order red, green, blue.
        int lo[3], hi[3];
    };
    const Case cases[] = {
        {{1, 1, 1}, 1, {5, 0, 216}, {255, 187, 233}},
        {{2, 2, 2}, 2, {252, 0, 0}, {255, 225, 46}},
    };
    for (const Case& c : cases) {
        ColorSprite* s = ColorSprite::createWithTexture(twoTexels());
        s->showDesignatingColor(c.marker);
        s->bindCurIsMulticolor();
        ASSERT_EQ(s->getMulticolorMode(), c.mode);
        // The colours are random, so a single call proves little; many calls make a value outside
        // the range likely to show up.
        for (int i = 0; i < 500; ++i) {
            s->radomMultiColorWithBind();
            Color3B got = s->getCurrentDesignatingColor();
            // Ints allow indexing by channel and make a failure print numbers instead of
            // characters.
            const int ch[3] = {got.r, got.g, got.b};
            for (int k = 0; k < 3; ++k) {
                ASSERT_GE(ch[k], c.lo[k]) << "mode " << c.mode << " channel " << k;
                ASSERT_LE(ch[k], c.hi[k]) << "mode " << c.mode << " channel " << k;
            }
        }
        // The rainbow call also sets the scale to 3; 500 repetitions do not multiply it further.
        EXPECT_FLOAT_EQ(s->getScale(), 3.0f);
    }
}

TEST_F(ColorSpriteTest, PlainColourMeansNoRainbowNotEvenTheScale) {
    ColorSprite* s = ColorSprite::createWithTexture(twoTexels());
    s->showDesignatingColor({10, 200, 30});
    s->bindCurIsMulticolor();
    EXPECT_EQ(s->getMulticolorMode(), 0);
    s->radomMultiColorWithBind();
    EXPECT_EQ(s->getCurrentDesignatingColor(), (Color3B{10, 200, 30}));
    EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
}

TEST_F(ColorSpriteTest, MissingPictureGivesNull) {
    testsupport::LogCapture logs;
    EXPECT_EQ(ColorSprite::create("no_such_picture.png"), nullptr);
    EXPECT_EQ(ColorSprite::createWithTexture(nullptr), nullptr);
}

class HSLSpriteTest : public GLTest {};

// No shift reproduces the picture and discards transparent texels.
TEST_F(HSLSpriteTest, NoShiftKeepsThePicture) {
    // Texels are listed from the top row, so the first three are read at y = 1 and the last three
    // at y = 0: the fourth one, grey, is pixel (0, 0).
    Texture2D* tex = makeTexture(3, 2,
                                 {{200, 120, 40, 255},
                                  {30, 60, 220, 255},
                                  {0, 0, 0, 0},
                                  {128, 128, 128, 255},
                                  {250, 10, 120, 255},
                                  {255, 255, 255, 0}});
    HSLSprite* s = placed(HSLSprite::createWithTexture(tex));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getH(), 0);
    // Overwriting instead of blending: a transparent fragment that were not
    // discarded would wipe the blue background.
    s->setBlendFunc(BlendFunc::disabled());
    RenderTexture* rt = RenderTexture::create(3, 2);
    drawInto(rt, s, {0, 0, 1, 1});
    EXPECT_TRUE(near(pixelAt(rt, 0, 1), {200, 120, 40, 255}, 2));
    EXPECT_TRUE(near(pixelAt(rt, 1, 1), {30, 60, 220, 255}, 2));
    // Compared exactly, because a discarded fragment leaves the background untouched. The shaded
    // pixels get a tolerance of 2 for rounding.
    EXPECT_EQ(pixelAt(rt, 2, 1), (Color4B{0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {128, 128, 128, 255}, 2));
    EXPECT_TRUE(near(pixelAt(rt, 1, 0), {250, 10, 120, 255}, 2));
    EXPECT_EQ(pixelAt(rt, 2, 0), (Color4B{0, 0, 255, 255}));
}

TEST_F(HSLSpriteTest, HueTurnAndDesaturation) {
    HSLSprite* s = placed(HSLSprite::createWithTexture(makeTexture(1, 1, {{255, 0, 0, 255}})));
    RenderTexture* rt = RenderTexture::create(1, 1);
    // Hue is in degrees: red sits at 0 and green a third of the circle further on.
    s->setH(120);  // red turns green
    drawInto(rt, s);
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {0, 255, 0, 255}, 2));
    s->setH(0);
    s->setS(-100);  // no saturation left: grey of the same lightness
    drawInto(rt, s);
    // The lightness of pure red is (255 + 0) / 2 = 127.5, which ends up as 128 in all three
    // channels.
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {128, 128, 128, 255}, 2));
}

class StreamSpriteTest : public GLTest {};

TEST_F(StreamSpriteTest, OffsetWrapsToZeroNotToTheRemainder) {
    Image img;
    img.initWithSize(4, 4, {100, 100, 100, 255});
    TextureCache::getInstance()->addImage(&img, "stream_test.png");
    StreamSprite* s = StreamSprite::create("stream_test.png");
    ASSERT_NE(s, nullptr);
    s->setEnableStreamLight(true);
    s->update(2.99f);
    EXPECT_NEAR(s->getOffset(), 2.99f, 1e-6);
    // 2.99 + 0.02 = 3.01 passes the end of the range. The offset starts again at exactly 0 and
    // does not carry the extra 0.01 over.
    s->update(0.02f);
    EXPECT_EQ(s->getOffset(), 0.0f);
    // The next test stores an 8 x 8 picture under the same key, so this 4 x 4 one must not stay in
    // the cache.
    TextureCache::getInstance()->removeTextureForKey("stream_test.png");
}

TEST_F(StreamSpriteTest, StreakLightsTheDiagonalAtItsOffset) {
    Image img;
    img.initWithSize(8, 8, {100, 100, 100, 255});
    TextureCache::getInstance()->addImage(&img, "stream_test.png");
    StreamSprite* s = placed(StreamSprite::create("stream_test.png"));
    RenderTexture* rt = RenderTexture::create(8, 8);
    drawInto(rt, s);
    // The unlit colour is measured before the streak is switched on, so the later comparisons rest
    // on a real render and not on an assumed value.
    const Color4B plain = pixelAt(rt, 0, 7);
    s->setEnableStreamLight(true);  // offset 0: the line u + v = 0, the top-left corner
    drawInto(rt, s);
    // Row 7 is the top, so (0, 7) lies on the streak, while (7, 0) is the opposite corner with u +
    // v near 2, out of its reach.
    const Color4B corner = pixelAt(rt, 0, 7), far = pixelAt(rt, 7, 0);
    EXPECT_GT(corner.r, plain.r + 20);
    EXPECT_GT(corner.r, corner.b);  // the streak is golden
    EXPECT_TRUE(near(far, plain));
    s->setEnableStreamLight(false);
    EXPECT_EQ(s->getShaderProgram(),
              GLProgramCache::getInstance()->getProgram(GLProgramCache::kPositionTextureColor));
    drawInto(rt, s);
    EXPECT_TRUE(near(pixelAt(rt, 0, 7), plain));
    TextureCache::getInstance()->removeTextureForKey("stream_test.png");
}
