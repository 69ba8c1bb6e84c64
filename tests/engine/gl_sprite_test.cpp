/*
 * Draws small sprite trees into off-screen textures and reads pixels back, so that placement,
 * blending, tinting, filtering, slicing, shader uniforms, draw order and texture parts are judged
 * by the resulting colours. A test builds textures from literal texels, sets up nodes, hands the
 * root to drawInto with a render texture, and compares pixelAt with a value worked out by hand.
 * Placement cases come from a table run by one parameterised test; the other tests set up their
 * own nodes. Texels are listed from the top row down while pixelAt counts rows from the bottom, so
 * a picture's first row is found at the highest y.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/gl_support.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

using namespace stage;
using gltest::drawInto;
using gltest::makeTexture;
using gltest::pixelAt;

namespace {

constexpr Color4B kR{255, 0, 0, 255}, kG{0, 255, 0, 255}, kB{0, 0, 255, 255},
    kW{255, 255, 255, 255}, kClear{0, 0, 0, 0};

// 2x2 texels: red and green on the top row, blue and white below.
Sprite* quadrantSprite() {
    return Sprite::createWithTexture(makeTexture(2, 2, {kR, kG, kB, kW}));
}

// One row of the placement table. The table is made when tests are registered, before a fixture
// has run, so it holds a function that makes the nodes and not the nodes themselves.
struct PlacementCase {
    const char* name;
    std::function<Node*()> build;                   // the tree drawn into a 16x16 texture
    // Points are whole pixel indexes with y upwards from the bottom row; the test cuts them to int
    // before reading.
    std::vector<std::pair<Point, Color4B>> expect;  // design pixel -> colour
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlacementCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

}  // namespace

class SpritePlacementTest : public GLTest, public ::testing::WithParamInterface<PlacementCase> {};

// Pixels land where the transform says.
TEST_P(SpritePlacementTest, Pixels) {
    const PlacementCase& c = GetParam();
    RenderTexture* rt = RenderTexture::create(16, 16);
    ASSERT_NE(rt, nullptr);
    // The tree is built here, after the fixture's set-up, because making textures needs GL ready.
    // No background colour is passed, and the kClear expectations rely on the target then starting
    // out transparent.
    drawInto(rt, c.build());
    for (auto& [p, want] : c.expect)
        EXPECT_EQ(pixelAt(rt, int(p.x), int(p.y)), want) << c.name << " at " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePlacementTest,
    ::testing::Values(PlacementCase{"centre anchor, scale 4",
                                    [] {
                                        // Two texels at scale 4 make an 8x8 square, which the
                                        // centre anchor puts at 4..12 on both axes. Pixels 4 and
                                        // 11 are the first and last covered, 3 and 12 the nearest
                                        // ones outside, so a shift by one pixel fails.
                                        Sprite* s = quadrantSprite();
                                        s->setPosition(8, 8);
                                        s->setScale(4);
                                        return s;
                                    },
                                    {{{4, 11}, kR},
                                     {{11, 11}, kG},
                                     {{4, 4}, kB},
                                     {{11, 4}, kW},
                                     {{3, 8}, kClear},
                                     {{12, 8}, kClear},
                                     {{8, 3}, kClear},
                                     {{8, 12}, kClear}}},
                      PlacementCase{"corner anchor",
                                    [] {
                                        // With the anchor at the bottom left and no position set,
                                        // the square covers 0..8: pixel 7 is the last inside and 8
                                        // the first outside.
                                        Sprite* s = quadrantSprite();
                                        s->setAnchorPoint({0, 0});
                                        s->setScale(4);
                                        return s;
                                    },
                                    {{{0, 7}, kR},
                                     {{7, 7}, kG},
                                     {{0, 0}, kB},
                                     {{7, 0}, kW},
                                     {{8, 0}, kClear},
                                     {{0, 8}, kClear}}},
                      PlacementCase{"flip x",
                                    [] {
                                        // The flip mirrors the picture within the same 0..8 square
                                        // and does not move the square: red goes from (0,7) to
                                        // (7,7).
                                        Sprite* s = quadrantSprite();
                                        s->setAnchorPoint({0, 0});
                                        s->setScale(4);
                                        s->setFlipX(true);
                                        return s;
                                    },
                                    {{{0, 7}, kG}, {{7, 7}, kR}, {{0, 0}, kW}, {{7, 0}, kB}}},
                      PlacementCase{"flip y",
                                    [] {
                                        Sprite* s = quadrantSprite();
                                        s->setAnchorPoint({0, 0});
                                        s->setScale(4);
                                        s->setFlipY(true);
                                        return s;
                                    },
                                    {{{0, 7}, kB}, {{7, 7}, kW}, {{0, 0}, kR}, {{7, 0}, kG}}},
                      PlacementCase{"rotation 90 clockwise",
                                    [] {
                                        // A clockwise quarter turn about the centre keeps the
                                        // 4..12 square and moves the corners round it: red from
                                        // top left to top right, green from there to bottom right.
                                        Sprite* s = quadrantSprite();
                                        s->setPosition(8, 8);
                                        s->setScale(4);
                                        s->setRotation(90);
                                        return s;
                                    },
                                    {{{11, 11}, kR}, {{11, 4}, kG}, {{4, 4}, kW}, {{4, 11}, kB}}},
                      PlacementCase{"uneven scale, anchor at a quarter",
                                    [] {
                                        Sprite* s = quadrantSprite();
                                        // The scaled size is 8x4, so the anchor lies 0.25 * 8 = 2
                                        // from the left and 0.75 * 4 = 3 from the bottom. The left
                                        // edge is thus 10 - 2 = 8 and the bottom edge 10 - 3 = 7.
                                        s->setAnchorPoint({0.25f, 0.75f});
                                        s->setScale(4, 2);
                                        s->setPosition(10, 10);  // covers x 8..16, y 7..11
                                        return s;
                                    },
                                    {{{8, 10}, kR},
                                     {{15, 10}, kG},
                                     {{8, 7}, kB},
                                     {{15, 8}, kW},
                                     {{7, 9}, kClear},
                                     {{10, 6}, kClear},
                                     {{10, 11}, kClear}}},
                      PlacementCase{"nested parents",
                                    [] {
                                        // The middle node's scale applies to the sprite's position
                                        // as well as its size: x starts at 2 + 2 + 2 * 1 = 6, y at
                                        // 0 + 2 + 2 * 1 = 4, and two texels become four pixels.
                                        Node* root = Node::create();
                                        root->setPosition(2, 0);
                                        Node* mid = Node::create();
                                        mid->setPosition(2, 2);
                                        mid->setScale(2);
                                        root->addChild(mid);
                                        Sprite* s = quadrantSprite();
                                        s->setAnchorPoint({0, 0});
                                        s->setPosition(1, 1);  // world x 6..10, y 4..8
                                        mid->addChild(s);
                                        return root;
                                    },
                                    {{{6, 7}, kR},
                                     {{9, 7}, kG},
                                     {{6, 4}, kB},
                                     {{9, 4}, kW},
                                     {{5, 5}, kClear},
                                     {{10, 5}, kClear},
                                     {{7, 3}, kClear},
                                     {{7, 8}, kClear}}}),
    [](const auto& tested) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "flip x"
        // becomes "flip_x". Case names must still differ after this, since duplicates are refused.
        std::string n = tested.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        // The cast above matters because isalnum is undefined for negative char values.
        return n;
    });

using SpriteDrawTest = GLTest;

// Destination (102, 51, 0, 128) premultiplied; source texel (200, 100, 50)
// at alpha 128, i.e. (100, 50, 25, 128) premultiplied.
TEST_F(SpriteDrawTest, BlendFunctionsGiveThePremultipliedResults) {
    struct Case {
        BlendFunc blend;
        Color4B want;
    };
    // The GL blend equation on byte values, source times its factor plus destination times its
    // factor. For the first case red is 100 + 102 * (1 - 128/255) = 150.8, rounded to 151, and
    // alpha is 128 + 63.75, rounded to 192.
    const float sa = 128 / 255.f;
    auto mix = [&](float s, float d, float ks, float kd) {
        return static_cast<uint8_t>(std::lround(s * ks + d * kd));
    };
    const float da = 128 / 255.f;
    const Case cases[] = {
        {{GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
         {mix(100, 102, 1, 1 - sa), mix(50, 51, 1, 1 - sa), mix(25, 0, 1, 1 - sa),
          mix(128, 128, 1, 1 - sa)}},
        {{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
         {mix(100, 102, da, 1 - sa), mix(50, 51, da, 1 - sa), mix(25, 0, da, 1 - sa),
          mix(128, 128, da, 1 - sa)}},
        {{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA},
         {mix(100, 102, 0, 1 - sa), mix(50, 51, 0, 1 - sa), 0, mix(128, 128, 0, 1 - sa)}},
    };
    RenderTexture* rt = RenderTexture::create(1, 1);
    Sprite* s = Sprite::createWithTexture(makeTexture(1, 1, {{200, 100, 50, 128}}));
    s->setAnchorPoint({0, 0});
    for (const Case& c : cases) {
        s->setBlendFunc(c.blend);
        // The destination is given afresh for each case, so no case blends over the result of the
        // one before. Its channels are fractions, hence the division by 255.
        drawInto(rt, s, {102 / 255.f, 51 / 255.f, 0, 128 / 255.f});
        // Compared with near and not for equality, since the driver's rounding to eight bits may
        // differ slightly from lround.
        EXPECT_TRUE(near(pixelAt(rt, 0, 0), c.want)) << "blend " << c.blend.src;
    }
}

TEST_F(SpriteDrawTest, ColourAndOpacityTintThePremultipliedPicture) {
    struct Case {
        Color4B texel;
        Color3B color;
        uint8_t opacity;
        Color4B want;
    };
    // Texels are written unpremultiplied and results premultiplied. In the second row red is 200 *
    // 128/255 = 100, then tinted by 128/255 to 50. In the first, opacity 128 scales the colour
    // too: green is 128 * 128/255 = 64. Opacity 0 must therefore clear the colour channels as well
    // as alpha.
    const Case cases[] = {
        {{255, 255, 255, 255}, {255, 128, 0}, 128, {128, 64, 0, 128}},
        {{200, 100, 50, 128}, {128, 255, 255}, 255, {50, 50, 25, 128}},
        {{200, 100, 50, 128}, {255, 255, 255}, 0, {0, 0, 0, 0}},
    };
    RenderTexture* rt = RenderTexture::create(1, 1);
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithTexture(makeTexture(1, 1, {c.texel}));
        s->setAnchorPoint({0, 0});
        s->setColor(c.color);
        s->setOpacity(c.opacity);
        drawInto(rt, s);
        EXPECT_TRUE(near(pixelAt(rt, 0, 0), c.want));
    }
}

// The pixel test of a single-pixel texture: the tested point goes to the
// texture's origin and the texel under the pixel centre is read back unchanged.
// Pictures from files are smoothly filtered, so the texel centre must fall
// exactly on the pixel centre: any offset would blend 50 with its neighbours.
TEST_F(SpriteDrawTest, SinglePixelTextureReadsTheExactAlpha) {
    RenderTexture* probe = RenderTexture::create(1, 1);
    for (auto filter : {Texture2D::Filter::PixelExact, Texture2D::Filter::Smooth}) {
        Node* parent = Node::create();
        // The step from alpha 51 to 255 makes small offsets show: taking a hundredth of the opaque
        // neighbour would already add 2 to the middle texel.
        Sprite* s = Sprite::createWithTexture(
            makeTexture(3, 1, {{255, 255, 255, 50}, {255, 255, 255, 51}, {9, 9, 9, 255}}, filter));
        s->setAnchorPoint({0, 0});
        parent->addChild(s);
        const Point home{100, 200};
        s->setPosition(home);
        for (int texel = 0; texel < 3; ++texel) {
            Point touch = home + Point(static_cast<float>(texel), 0);
            // This moves the sprite left by the texel's index: for texel 2 it stands at (-2, 0),
            // so that texel covers 0..1, the probe's only pixel.
            s->setPosition(home - touch);
            drawInto(probe, s);
            s->setPosition(home);
            const uint8_t want[] = {50, 51, 255};
            EXPECT_EQ(pixelAt(probe, 0, 0).a, want[texel])
                << "texel " << texel << " filter " << static_cast<int>(filter);
        }
    }
}

// Black and white texels drawn four times wider: smooth filtering shades the
// pixels between the texel centres, pixel-exact filtering keeps two hard halves.
TEST_F(SpriteDrawTest, FilteringIsChosenPerTexture) {
    RenderTexture* rt = RenderTexture::create(8, 1);
    for (auto filter : {Texture2D::Filter::PixelExact, Texture2D::Filter::Smooth}) {
        Sprite* s = Sprite::createWithTexture(makeTexture(2, 1, {kClear, kW}, filter));
        s->setAnchorPoint({0, 0});
        s->setScale(4, 1);
        drawInto(rt, s);
        for (int x = 0; x < 8; ++x) {
            const uint8_t a = pixelAt(rt, x, 0).a;
            const bool grey = a > 0 && a < 255;
            // Scaled by 4, the texel centres lie at x = 2 and x = 6. Pixel centres 2.5 to 5.5 fall
            // between them and get mixed alpha, an eighth of white at pixel 2 and seven eighths at
            // pixel 5. Pixels beyond the centres stay pure only if the texture's edge is clamped,
            // not repeated.
            EXPECT_EQ(grey, filter == Texture2D::Filter::Smooth && x >= 2 && x <= 5)
                << "pixel " << x << " alpha " << int(a) << " filter " << static_cast<int>(filter);
        }
    }
}

// Nine texels of nine colours stretched to 6 x 5: the corners keep their one
// pixel, the edges stretch along their side and the centre both ways.
TEST_F(SpriteDrawTest, NineSliceKeepsCornersAndStretchesTheRest) {
    const Color4B c[9] = {
        {255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255}, {255, 255, 0, 255}, kW,
        {0, 255, 255, 255}, {255, 0, 255, 255}, {9, 9, 9, 255},   {99, 99, 99, 255}};
    Scale9Sprite* box = Scale9Sprite::createWithTexture(
        makeTexture(3, 3, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]}));
    ASSERT_NE(box, nullptr);
    box->setAnchorPoint({0, 0});
    box->setPreferredSize({6, 5});
    RenderTexture* rt = RenderTexture::create(6, 5);
    drawInto(rt, box);
    // Picture rows from the top; render-texture rows from the bottom.
    auto slice = [](int x, int y) {
        // Maps a pixel to its index in c as column + 3 * row, with y = 4 as the picture's top row.
        // Pixel (5,4) gives 2 + 0, the top right corner; (2,0) gives 1 + 6 = 7, the bottom edge.
        return (x == 0 ? 0 : x == 5 ? 2 : 1) + 3 * (y == 4 ? 0 : y == 0 ? 2 : 1);
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(pixelAt(rt, x, y), c[slice(x, y)]) << x << "," << y;
}

TEST_F(SpriteDrawTest, CustomProgramUniformChangesTheOutputByItsFormula) {
    const char* frag = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec3 u_gain;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(t.rgb * u_gain, t.a);
}
)";
    GLProgram* p = GLProgram::create(shaders::kPositionTextureColorVert, frag);
    ASSERT_NE(p, nullptr);
    RenderTexture* rt = RenderTexture::create(1, 1);
    Sprite* s = Sprite::createWithTexture(makeTexture(1, 1, {{200, 100, 60, 255}}));
    s->setAnchorPoint({0, 0});
    s->setColor({0, 0, 0});  // the vertex colour is not part of this formula
    s->setShaderProgram(p);
    const int gain = p->getUniformLocation("u_gain");
    // A location of -1 means the linked program has no such active uniform, and GL silently
    // ignores values set there, so stop before the pixels mislead.
    ASSERT_GE(gain, 0);
    p->setUniform3f(gain, 1, 0.5f, 0);
    drawInto(rt, s);
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {200, 50, 0, 255}));
    // The same sprite and program are drawn again with only the uniform changed, so a value held
    // over from the first draw would show. Blue is now 60 * 0.25 = 15.
    p->setUniform3f(gain, 0, 1, 0.25f);
    drawInto(rt, s);
    EXPECT_TRUE(near(pixelAt(rt, 0, 0), {0, 100, 15, 255}));
}

TEST_F(SpriteDrawTest, TreeDrawsInVisitOrderWithOneCountPerQuad) {
    RenderTexture* rt = RenderTexture::create(2, 1);
    auto solid = [](Color4B c) {
        Sprite* s = Sprite::createWithTexture(makeTexture(1, 1, {c}));
        s->setAnchorPoint({0, 0});
        return s;
    };
    Sprite* parent = solid(kR);
    Sprite* behind = solid(kG);
    Sprite* front = solid(kB);
    // Added in the reverse of their drawing order, so the result must come from the z values: the
    // child at -1 is drawn before its parent, the one at 1 after it.
    parent->addChild(front, 1);
    parent->addChild(behind, -1);
    behind->setScaleX(2);  // covers both pixels, under the parent
    front->setPosition(1, 0);
    unsigned long before = renderer()->getDrawCount();
    drawInto(rt, parent);
    // Parent and two children make one quad each, and the green one counts although it ends up
    // wholly covered.
    EXPECT_EQ(renderer()->getDrawCount(), before + 3);
    EXPECT_EQ(pixelAt(rt, 0, 0), kR);
    EXPECT_EQ(pixelAt(rt, 1, 0), kB);
    // Hiding the parent hides its children too: the count must not move even though they are still
    // visible themselves.
    parent->setVisible(false);
    drawInto(rt, parent);
    EXPECT_EQ(renderer()->getDrawCount(), before + 3);
}

TEST_F(SpriteDrawTest, TextureRectAndFrameShowPartOfTheTexture) {
    Texture2D* tex = makeTexture(2, 2, {kR, kG, kB, kW});
    // The rectangle is in texels from the picture's top left, so this column is green above white,
    // read back at y = 1 and y = 0.
    Sprite* s = Sprite::createWithTexture(tex, Rect(1, 0, 1, 2));  // the right column
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(1, 2));
    s->setAnchorPoint({0, 0});
    RenderTexture* rt = RenderTexture::create(1, 2);
    drawInto(rt, s);
    EXPECT_EQ(pixelAt(rt, 0, 1), kG);
    EXPECT_EQ(pixelAt(rt, 0, 0), kW);
    Sprite* other = Sprite::createWithTexture(tex, Rect(0, 1, 1, 1));  // blue
    // Taking over the frame also takes its 1x1 size. The sprite then covers only the bottom pixel,
    // which is why the upper one must read as clear below.
    s->setDisplayFrame(other->displayFrame());
    EXPECT_TRUE(s->isFrameDisplayed(other->displayFrame()));
    drawInto(rt, s);
    EXPECT_EQ(pixelAt(rt, 0, 0), kB);
    EXPECT_EQ(pixelAt(rt, 0, 1), kClear);
}
