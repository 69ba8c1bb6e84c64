/*
 * Checks that the alpha AlphaProbe works out on the CPU for a node tree is the alpha GL really
 * draws. The parameterised test builds a scene, walks a grid over it and compares each prediction
 * with one pixel read back through a 1 x 1 render texture. The remaining tests cover what
 * surrounds that prediction: trees it declines, alpha masks that must follow uploads and redraws,
 * and masks kept for a render target from the sprite drawn into it. Alpha above 50 counts as
 * touched throughout.
 */
#include <GLES2/gl2.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/gl_support.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/model/AlphaProbe.h"
#include "game/model/ColorSprite.h"
#include "game/model/HSLSprite.h"
#include "game/model/PixelQueries.h"

using namespace stage;
using gltest::makeTexture;

namespace {

constexpr Color4B kClear{0, 0, 0, 0};

// 4 x 4 texels: an opaque ring round a hole, one corner at alpha 50 and one
// at 51, the hole half transparent.
Texture2D* ring(Texture2D::Filter filter) {
    // The two corners straddle the touch limit: at full opacity 50 is a miss and 51 a hit. The
    // hole's alpha of 100 is still a hit, so only its one clear texel and the alpha 50 corner
    // miss.
    const Color4B o{240, 80, 120, 255}, h{240, 80, 120, 100}, a50{255, 255, 255, 50},
        a51{255, 255, 255, 51};
    return makeTexture(4, 4, {a50, o, o, a51, o, h, h, o, o, h, kClear, o, o, o, o, o}, filter);
}

// The default anchor puts the sprite's lower left corner on the position, so an unscaled texel
// covers one whole unit of the parent's space. Returns the sprite so that calls can be nested.
Sprite* at(Sprite* s, float x, float y, Point anchor = {0, 0}) {
    s->setAnchorPoint(anchor);
    s->setPosition(x, y);
    return s;
}

// One parameter of the suite. The nodes come from a function because the parameter list is
// evaluated before any test runs, and sprites and textures can only be made once the suite is set
// up.
struct Scene {
    const char* name;
    std::function<Node*()> build;
    Rect area;  // where to probe, in the parent's space
};

// GoogleTest finds this by argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const Scene& s, std::ostream* os) {
    *os << s.name;
}

}  // namespace

class AlphaProbeTest : public GLTest, public ::testing::WithParamInterface<Scene> {
protected:
    // A static function hides the base's instead of overriding it, so the base's has to be called
    // by hand. The cache goes first, while what the base set up for the suite still exists.
    static void TearDownTestSuite() {
        TextureCache::destroyInstance();
        GLTest::TearDownTestSuite();
    }
};

// Every point of a fine grid over the scene (sub-pixel offsets, edges and
// overlaps included): the CPU's alpha is the drawn alpha, and so is the answer.
TEST_P(AlphaProbeTest, AgreesWithTheDrawnPixel) {
    const Scene& scene = GetParam();
    Node* node = scene.build();
    RenderTexture* probe = RenderTexture::create(1, 1);
    int compared = 0, touched = 0;
    // A step of 0.25 is exact in binary, so the grid hits whole coordinates, and with them texel
    // borders, without drift. Both ends are included: an area of 8 x 8 gives 33 x 33 points.
    for (float y = scene.area.getMinY(); y <= scene.area.getMaxY(); y += 0.25f) {
        for (float x = scene.area.getMinX(); x <= scene.area.getMaxX(); x += 0.25f) {
            uint8_t cpu = 0;
            // False means the probe declined the tree, which must not happen for these scenes.
            // ASSERT stops at the first bad point instead of reporting thousands.
            ASSERT_TRUE(AlphaProbe::drawnAlpha(node, {x, y}, cpu)) << scene.name;
            const uint8_t gpu = readBackPixel({x, y}, node, probe).a;
            // One step of difference is allowed, as the CPU and the GPU may round a blend
            // differently.
            ASSERT_LE(std::abs(cpu - gpu), 1) << scene.name << " at " << x << "," << y;
            // At the limit that one step may turn the answer: cpu 51 against gpu 50 is within
            // tolerance, yet one says hit and the other miss. From gpu 49 down or 52 up, a
            // difference of one cannot cross the limit.
            if (gpu != 50 && gpu != 51) {
                ASSERT_EQ(cpu > 50, gpu > 50) << scene.name << " at " << x << "," << y;
            }
            ++compared;
            touched += gpu > 50;
        }
    }
    // A scene with only hits or only misses would agree without testing an edge, so both kinds
    // must occur.
    EXPECT_GT(touched, 0);
    EXPECT_LT(touched, compared);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, AlphaProbeTest,
    ::testing::Values(
        Scene{"pixel-exact, edges on texel borders",
              [] {
                  // The sprite covers x 10 to 14 and y 20 to 24, so the area leaves a margin of
                  // two units all round.
                  return at(Sprite::createWithTexture(ring(Texture2D::Filter::PixelExact)), 10, 20);
              },
              {8, 18, 8, 8}},
        Scene{"smooth, scaled 2.5, centre anchor",
              [] {
                  // Scaled to 10 x 10 about its centre, the sprite starts at x 5.3 and y 15.6. Its
                  // texel borders therefore fall between grid points, and filtering mixes
                  // neighbouring texels.
                  Sprite* s = at(Sprite::createWithTexture(ring(Texture2D::Filter::Smooth)), 10.3f,
                                 20.6f, {0.5f, 0.5f});
                  s->setScale(2.5f);
                  return s;
              },
              {4, 14, 13, 13}},
        Scene{"rotated, flipped, opacity",
              [] {
                  Sprite* s = at(Sprite::createWithTexture(ring(Texture2D::Filter::Smooth)), 10, 20,
                                 {0.5f, 0.5f});
                  s->setScale(3, 2);
                  s->setRotation(33);
                  s->setFlipX(true);
                  s->setFlipY(true);
                  // Opacity scales the texture's alpha, taking the corner of 51 to about 36 and
                  // the hole's 100 to about 71, so that corner changes from hit to miss.
                  s->setOpacity(180);
                  return s;
              },
              {2, 12, 16, 16}},
        Scene{"children behind and in front, blends",
              [] {
                  Sprite* parent =
                      at(Sprite::createWithTexture(ring(Texture2D::Filter::PixelExact)), 10, 20);
                  parent->setScale(2);
                  Sprite* behind = at(Sprite::createWithTexture(
                                          makeTexture(2, 1, {{0, 0, 255, 40}, {0, 0, 255, 200}})),
                                      -1, 1);
                  behind->setScale(2, 1);
                  parent->addChild(behind, -3);
                  Sprite* front =
                      at(Sprite::createWithTexture(makeTexture(1, 1, {{9, 9, 9, 30}})), 2, 2);
                  front->setScale(3);
                  front->setOpacity(128);
                  front->setBlendFunc(BlendFunc::straightAlpha());
                  parent->addChild(front, 4);
                  Sprite* keepDst =
                      at(Sprite::createWithTexture(makeTexture(1, 1, {{1, 1, 1, 255}})), 0, 0);
                  keepDst->setScale(1.5f);
                  // With source alpha s over d the result is s * d + d * (1 - s) = d, so this
                  // opaque sprite must leave the alpha below it unchanged.
                  keepDst->setBlendFunc({GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
                  parent->addChild(keepDst, 2);
                  Sprite* hidden =
                      at(Sprite::createWithTexture(makeTexture(1, 1, {{1, 1, 1, 255}})), 0, 0);
                  // Large enough to cover everything in the area right of and above the parent's
                  // corner; if invisible children were counted, all of that would read opaque.
                  hidden->setScale(10);
                  hidden->setVisible(false);
                  parent->addChild(hidden, 9);
                  // The loop asks the CPU before it draws, so the first prediction meets the
                  // children still out of order. Order matters here, because the children blend in
                  // different ways.
                  parent->reorderChild(behind, 5);  // unsorted until the next visit
                  return parent;
              },
              {6, 18, 12, 10}},
        Scene{"colour sprite ignores opacity, HSL sprite discards",
              [] {
                  Node* root = Node::create();
                  ColorSprite* dyed =
                      ColorSprite::createWithTexture(ring(Texture2D::Filter::PixelExact));
                  at(dyed, 0, 0);
                  // If opacity were applied, the hole's 100 would fall to about 24 and turn from
                  // hit to miss, so a probe that treats this sprite like a plain one disagrees
                  // with the drawing.
                  dyed->setOpacity(60);
                  dyed->showDesignatingColor({255, 0, 0});
                  root->addChild(dyed);
                  ColorSprite* plain =
                      ColorSprite::createWithTexture(ring(Texture2D::Filter::PixelExact));
                  at(plain, 5, 0);
                  plain->setOpacity(200);
                  root->addChild(plain);
                  HSLSprite* hsl =
                      HSLSprite::createWithTexture(ring(Texture2D::Filter::PixelExact));
                  at(hsl, 2, 2);
                  // With blending off, a texel this sprite draws replaces the alpha below it
                  // instead of adding to it. It overlaps the dyed sprite on x 2 to 4 and the plain
                  // one on x 5 to 6.
                  hsl->setBlendFunc(BlendFunc::disabled());
                  root->addChild(hsl, 1);
                  return root;
              },
              {-1, -1, 11, 7}},
        Scene{"sprite showing a render texture, flipped as drawn",
              [] {
                  RenderTexture* rt = RenderTexture::create(6, 5);
                  Sprite* content =
                      at(Sprite::createWithTexture(ring(Texture2D::Filter::PixelExact)), 1, 0);
                  // The content starts at x 1 and is smaller than the 6 x 5 target, so a flip
                  // applied the wrong way round moves its margins and shows up.
                  gltest::drawInto(rt, content);
                  Sprite* shown = Sprite::createWithTexture(rt->getSprite()->getTexture(),
                                                            rt->getSprite()->getTextureRect());
                  shown->setFlipY(true);
                  shown->setFlipX(true);
                  // Anchored at its upper right corner, the sprite covers x 24 to 30 and y 35 to
                  // 40, one unit inside the probed area.
                  return at(shown, 30, 40, {1, 1});
              },
              {23, 34, 8, 7}}));

// Declines what it cannot predict, and the hit test still answers by drawing.
TEST_F(AlphaProbeTest, DeclinesUnknownNodesAndStillAnswers) {
    RenderTexture* probe = RenderTexture::create(1, 1);
    Node* root = Node::create();
    LayerColor* layer = LayerColor::create({0, 0, 255, 255}, 4, 4);
    root->addChild(layer);
    uint8_t alpha = 0;
    // The plain Node is no obstacle, as the scene with the HSL sprite has one as its root too; the
    // LayerColor below it is enough to decline the whole tree.
    EXPECT_FALSE(AlphaProbe::drawnAlpha(root, {1, 1}, alpha));
    EXPECT_TRUE(isTouchedWithPixels({1, 1}, root, probe));
    EXPECT_FALSE(isTouchedWithPixels({5, 1}, root, probe));

    // A render target drawn into again is read again.
    RenderTexture* rt = RenderTexture::create(2, 2);
    Sprite* shown = at(Sprite::createWithTexture(rt->getSprite()->getTexture()), 0, 0);
    // Asking before the clear gives the texture the chance to keep a mask of the empty target. If
    // clear() left such a mask in place, the last query would still answer false.
    EXPECT_FALSE(isTouchedWithPixels({0, 0}, shown, probe));
    rt->clear(1, 1, 1, 1);
    EXPECT_FALSE(rt->getTexture()->hasAlphaMask());
    EXPECT_TRUE(isTouchedWithPixels({0, 0}, shown, probe));
}

// An opaque picture first answers 255 everywhere; after a transparent texel is uploaded into it,
// the probe has to see the hole and still find its neighbours opaque.
TEST_F(AlphaProbeTest, MaskFollowsUploadsOfOpaquePicturesAndRegions) {
    RenderTexture* probe = RenderTexture::create(1, 1);
    Image opaque;
    opaque.initWithSize(3, 2, {10, 20, 30, 255});
    opaque.setHasAlpha(false);  // as a JPEG decodes
    auto* tex = new Texture2D();
    tex->setFilter(Texture2D::Filter::PixelExact);
    ASSERT_TRUE(tex->initWithImage(&opaque));
    tex->autorelease();
    Sprite* s = at(Sprite::createWithTexture(tex), 0, 0);
    uint8_t alpha = 0;
    ASSERT_TRUE(AlphaProbe::drawnAlpha(s, {2, 1}, alpha));
    EXPECT_EQ(alpha, 255);

    const unsigned char hole[4] = {0, 0, 0, 0};
    tex->updateRegion(2, 0, 1, 1, hole);  // texel row 0 is the top of the picture
    // Node space has y upwards, so the uploaded texel in column 2 of the top row covers x 2 to 3
    // and y 1 to 2. The points are the hole, the texel below it and the one to its left.
    for (Point p : {Point{2, 1}, Point{2, 0}, Point{1, 1}}) {
        ASSERT_TRUE(AlphaProbe::drawnAlpha(s, p, alpha));
        EXPECT_EQ(alpha, readBackPixel(p, s, probe).a) << p.x << "," << p.y;
    }
    EXPECT_FALSE(isTouchedWithPixels({2, 1}, s, probe));
    EXPECT_TRUE(isTouchedWithPixels({2, 0}, s, probe));
}

// keepDrawnMask() derives a target's mask from the sprite drawn into it, and learnAlphaMask() gets
// one for the same texture afterwards. Both must agree on every texel, including the border the
// sprite leaves empty.
TEST_F(AlphaProbeTest, DrawnMaskMatchesTheReadBack) {
    struct Case {
        const char* name;
        bool dyed, flipX, flipY;
        uint8_t opacity;
        bool opaque = false;  // a picture that keeps no mask bytes
    } cases[] = {
        {"dyed, opacity ignored", true, false, false, 90},
        {"dyed, mirrored", true, true, false, 255},
        {"plain sprite, opacity", false, false, true, 200},
        {"opaque picture", false, true, false, 255, true},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::create(7, 6);
        const Color4B o{1, 2, 3, 255};
        Texture2D* pic = c.opaque
                             ? makeTexture(4, 4, {o, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o})
                             : ring(Texture2D::Filter::Smooth);
        ColorSprite* s = ColorSprite::createWithTexture(pic);
        s->setPosition(3, 3);  // corner on (1, 1): whole texels
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        s->setOpacity(c.opacity);
        if (c.dyed) s->showDesignatingColor({200, 100, 0});
        gltest::drawInto(rt, s);
        ASSERT_TRUE(AlphaProbe::keepDrawnMask(rt, s)) << c.name;
        Texture2D* tex = rt->getTexture();
        // Copied out row by row, seven to a row, because the texture holds one mask at a time:
        // texel (3, 2) is entry 2 * 7 + 3 = 17.
        std::vector<int> kept;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x) kept.push_back(tex->maskAlpha(x, y));
        // Dropping the kept mask first makes sure the comparison is not between that mask and
        // itself.
        tex->forgetAlphaMask();
        ASSERT_TRUE(AlphaProbe::learnAlphaMask(tex));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 7; ++x)
                EXPECT_LE(std::abs(kept[y * 7 + x] - tex->maskAlpha(x, y)), 1)
                    << c.name << " at " << x << "," << y;
    }
    // A rotated sprite is declined, even at 90 degrees where texels would still fall on texels,
    // and the target must be left without a mask instead of with a wrong one.
    RenderTexture* rt = RenderTexture::create(7, 6);
    Sprite* turned = Sprite::createWithTexture(ring(Texture2D::Filter::Smooth));
    turned->setPosition(3, 3);
    turned->setRotation(90);
    gltest::drawInto(rt, turned);
    EXPECT_FALSE(AlphaProbe::keepDrawnMask(rt, turned));
    EXPECT_FALSE(rt->getTexture()->hasAlphaMask());
}
