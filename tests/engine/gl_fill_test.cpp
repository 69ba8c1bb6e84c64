// Drawing each pixel about once: the renderer leaves out what would change no
// pixel (clear margins, clear pictures and tints, quads hidden under opaque
// ones) and draws opaque pictures without blending. Every scene must come out
// byte for byte as drawing every quad whole does, while covering fewer pixels.
#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/gl_support.h"
#include "engine/render/AlphaMask.h"
#include "engine/render/CoverIndex.h"
#include "engine/render/GLProgram.h"
#include "engine/render/QuadCoverage.h"
#include "engine/render/QuadPieces.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Sprite.h"

using namespace stage;

namespace {

constexpr int kSide = 256;

using Box = Texture2D::TexelBox;

// w x h texels, clear but for a soft-edged blob in `blob` (its rim at half alpha).
Texture2D* blobTexture(int w, int h, Box blob, Color4B colour) {
    Image img;
    img.initWithSize(w, h);
    for (int y = blob.y0; y < blob.y1; ++y)
        for (int x = blob.x0; x < blob.x1; ++x) {
            const bool rim = x == blob.x0 || y == blob.y0 || x == blob.x1 - 1 || y == blob.y1 - 1;
            Color4B c = colour;
            c.r = static_cast<uint8_t>((c.r + x * 3) & 255);
            c.g = static_cast<uint8_t>((c.g + y * 5) & 255);
            if (rim) c.a = 128;
            img.setPixel(x, y, c);
        }
    auto* t = new Texture2D();
    t->initWithImage(&img);
    t->autorelease();
    return t;
}

Texture2D* opaqueTexture(int w, int h) {
    Image img;
    img.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 90, 255});
    auto* t = new Texture2D();
    t->initWithImage(&img);
    t->autorelease();
    return t;
}

Sprite* place(Texture2D* t, float x, float y) {
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(x, y);
    return s;
}

struct Scene {
    const char* name;
    std::function<Node*()> build;
    double leftOut = 1;  // pixels the saving must leave out, at least
};

void PrintTo(const Scene& s, std::ostream* os) {
    *os << s.name;
}

// A program that draws its own colour wherever the quad lies: nothing may be left out.
const char* kFlatFrag = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = vec4(0.2, 0.4, 0.1, 0.5) + 0.0 * texture2D(u_texture, v_texCoord);
}
)";

Node* withBackdrop(const std::function<void(Node*)>& add) {
    Node* root = Node::create();
    // A busy backdrop, so that any pixel drawn wrongly over it shows.
    Sprite* back = place(blobTexture(kSide, kSide, {0, 0, kSide, kSide}, {30, 60, 200, 200}),
                         kSide / 2.0f, kSide / 2.0f);
    root->addChild(back);
    add(root);
    return root;
}

const Scene kScenes[] = {
    {"margins at whole pixels",
     [] {
         return withBackdrop([](Node* n) {
             n->addChild(
                 place(blobTexture(200, 220, {60, 40, 150, 90}, {200, 10, 10, 255}), 128, 128));
         });
     }},
    {"margins scaled, turned, flipped and at fractions of a pixel",
     [] {
         return withBackdrop([](Node* n) {
             Sprite* a = place(blobTexture(180, 150, {20, 90, 70, 140}, {10, 200, 10, 255}), 100.3f,
                               120.6f);
             a->setScale(1.37f);
             a->setFlipX(true);
             n->addChild(a);
             Sprite* b = place(blobTexture(190, 170, {100, 10, 170, 60}, {10, 10, 220, 255}),
                               150.5f, 140.25f);
             b->setRotation(33);
             b->setScaleY(0.8f);
             b->setFlipY(true);
             n->addChild(b);
         });
     }},
    {"a clear picture, a clear tint and a multiplying blend that darkens even where clear",
     [] {
         return withBackdrop([](Node* n) {
             n->addChild(place(blobTexture(200, 200, {0, 0, 0, 0}, {}), 128, 128));
             Sprite* faded =
                 place(blobTexture(200, 200, {0, 0, 200, 200}, {90, 90, 90, 255}), 128, 128);
             faded->setOpacity(0);
             n->addChild(faded);
             Sprite* dark =
                 place(blobTexture(200, 200, {80, 80, 120, 120}, {250, 250, 0, 255}), 128, 128);
             dark->setBlendFunc({GL_DST_COLOR, GL_ZERO});
             n->addChild(dark);
         });
     }},
    {"a program of one's own is drawn whole",
     [] {
         return withBackdrop([](Node* n) {
             Sprite* own =
                 place(blobTexture(200, 200, {90, 90, 110, 110}, {0, 0, 0, 255}), 128, 128);
             own->setShaderProgram(
                 GLProgram::create(shaders::kPositionTextureColorVert, kFlatFrag));
             n->addChild(own);
         });
     }},
    {"the opaque middles of soft pictures hide what lies under, shrunk and at fractions",
     [] {
         return withBackdrop([](Node* n) {
             n->addChild(
                 place(blobTexture(200, 200, {30, 20, 180, 190}, {250, 0, 250, 255}), 128, 128));
             Sprite* small =
                 place(blobTexture(240, 230, {40, 30, 220, 200}, {0, 120, 0, 255}), 120.4f, 131.7f);
             small->setScale(0.6f);
             n->addChild(small);
             n->addChild(
                 place(blobTexture(150, 120, {20, 20, 130, 100}, {200, 200, 0, 255}), 140.5f, 110));
         });
     }},
    {"opaque pictures over others, at half opacity and whole, hiding what lies under",
     [] {
         return withBackdrop([](Node* n) {
             n->addChild(place(blobTexture(60, 60, {10, 10, 50, 50}, {0, 250, 250, 255}), 80, 80));
             n->addChild(place(opaqueTexture(120, 100), 90, 70));
             Sprite* half = place(opaqueTexture(100, 100), 170, 170);
             half->setOpacity(128);
             n->addChild(half);
         });
     }},
    // The backdrop is drawn whole (its margins spare nothing), so only the
    // cover's bands, cut out of it band by band, leave its middle out: four
    // whole bands of about 176 columns, besides the cover's own margins (about
    // 4,700 pixels).
    {"an opaque middle hides the middle of a backdrop drawn whole under it",
     [] {
         Node* root = Node::create();
         root->addChild(place(opaqueTexture(kSide, kSide), kSide / 2.0f, kSide / 2.0f));
         root->addChild(
             place(blobTexture(200, 200, {10, 10, 190, 190}, {220, 30, 90, 255}), 128, 128));
         return root;
     },
     4700 + 15000},
};

class FillSavingTest : public GLTest, public ::testing::WithParamInterface<Scene> {
protected:
    // The pixels of the scene drawn into a cleared target, and the pixels its
    // quads covered.
    std::vector<unsigned char> draw(bool saving, double& covered) {
        GLRenderer* r = renderer();
        RenderTexture* rt = RenderTexture::create(kSide, kSide);
        EXPECT_NE(rt, nullptr);
        if (!rt) return {};
        Node* scene = GetParam().build();
        r->setSavesFill(saving);
        r->setCountsCoverage(true);
        const double before = r->getOffscreenCoverage();
        gltest::drawInto(rt, scene, {0.1f, 0.2f, 0.3f, 1});
        covered = r->getOffscreenCoverage() - before;
        r->setCountsCoverage(false);
        r->setSavesFill(true);
        Image* img = rt->newImage();
        std::vector<unsigned char> px(img->getData(), img->getData() + img->getDataLen());
        img->release();
        return px;
    }
};

TEST_P(FillSavingTest, PixelsAreThoseOfEveryQuadDrawnWholeWithLessCovered) {
    double whole = 0, saved = 0;
    const std::vector<unsigned char> want = draw(false, whole);
    const std::vector<unsigned char> got = draw(true, saved);
    ASSERT_EQ(got.size(), want.size());
    size_t differing = 0;
    for (size_t i = 0; i < got.size(); i += 4) differing += std::memcmp(&got[i], &want[i], 4) != 0;
    EXPECT_EQ(differing, 0u) << "pixels differ";
    if (std::string(GetParam().name) == "a program of one's own is drawn whole")
        EXPECT_EQ(saved, whole);
    else
        EXPECT_GE(whole - saved, GetParam().leftOut);
}

INSTANTIATE_TEST_SUITE_P(Scenes, FillSavingTest, ::testing::ValuesIn(kScenes));

}  // namespace

// A box less what a cover hides, where one or two boxes are left.
TEST(QuadPieces, ABoxLosesWhatACoverSpanningItHides) {
    using B = QuadPieces::Box;
    struct Case {
        const char* name;
        B cover;
        std::vector<B> want;
    };
    const B box{10, 10, 20, 10};
    const Case cases[] = {
        {"apart", {40, 0, 5, 5}, {box}},
        {"over all of it", {0, 0, 50, 50}, {}},
        {"its left part, all rows", {0, 5, 15, 20}, {{15, 10, 15, 10}}},
        {"its middle, all rows: two boxes", {15, 10, 5, 10}, {{10, 10, 5, 10}, {20, 10, 10, 10}}},
        {"its top, all columns", {10, 15, 20, 10}, {{10, 10, 20, 5}}},
        {"a corner only: it stays whole", {0, 0, 15, 15}, {box}},
        {"inside it: it stays whole", {12, 12, 4, 4}, {box}},
    };
    for (const Case& c : cases) {
        std::vector<B> got;
        QuadPieces::subtract(box, c.cover, got);
        EXPECT_EQ(got, c.want) << c.name;
    }
}

// Covers cut a box band by band (bands of 32 rows); parts of neighbouring
// bands with the same columns are joined again.
TEST(CoverIndex, ABoxLosesWhatCoversHideBandByBand) {
    using B = QuadBatch::Box;
    struct Case {
        const char* name;
        std::vector<B> covers;
        std::vector<B> want;
    };
    const B box{0, 0, 100, 96};  // three bands
    const Case cases[] = {
        {"no covers: whole", {}, {box}},
        {"the middle columns of one band",
         {{20, 32, 30, 32}},
         {{0, 0, 100, 32}, {0, 32, 20, 32}, {50, 32, 50, 32}, {0, 64, 100, 32}}},
        {"the same columns in every band: two tall parts",
         {{20, 0, 30, 32}, {20, 32, 30, 32}, {20, 64, 30, 32}},
         {{0, 0, 20, 96}, {50, 0, 50, 96}}},
        {"all of the middle band", {{-5, 32, 200, 32}}, {{0, 0, 100, 32}, {0, 64, 100, 32}}},
        {"part of a band's rows only: it stays whole", {{20, 40, 30, 10}}, {box}},
        {"everything", {{0, 0, 100, 32}, {0, 32, 100, 32}, {0, 64, 100, 32}}, {}},
        {"a cover over two bands cuts both",
         {{0, 32, 60, 64}},
         {{0, 0, 100, 32}, {60, 32, 40, 64}}},
    };
    for (const Case& c : cases) {
        CoverIndex index;
        for (const B& cover : c.covers) index.add(cover);
        std::vector<B> got;
        index.visiblePart(box, got);
        EXPECT_EQ(got, c.want) << c.name;
    }
    CoverIndex below;  // bands under the target's origin too
    below.add({0, -32, 10, 32});
    std::vector<B> got;
    below.visiblePart({0, -40, 10, 40}, got);
    EXPECT_EQ(got, (std::vector<B>{{0, -40, 10, 8}}));
}

// The box around texels above alpha 0, rows as uploaded.
TEST(DrawnBounds, BoxAroundTheTexelsAboveZero) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<uint8_t> mask;
        Box want;
    };
    const Case cases[] = {
        {"an opaque picture keeps no mask: all of it", 3, 2, {}, {0, 0, 3, 2}},
        {"all clear: empty", 2, 2, {0, 0, 0, 0}, {}},
        {"one texel", 3, 3, {0, 0, 0, 0, 0, 9, 0, 0, 0}, {2, 1, 3, 2}},
        {"texels in opposite corners span everything", 3, 2, {1, 0, 0, 0, 0, 1}, {0, 0, 3, 2}},
        {"a ragged shape", 4, 4, {0, 0, 0, 0, 0, 0, 5, 0, 0, 7, 0, 0, 0, 0, 0, 0}, {1, 1, 3, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(AlphaMask(c.mask, c.w, c.h).bounds(), c.want) << c.name;
}

// Each row: first to last texel above 0, and its longest opaque run.
TEST(DrawnBounds, RowsKnowTheirDrawnColumnsAndLongestOpaqueRun) {
    using R = Texture2D::RowSpan;
    const std::vector<uint8_t> mask{
        0,   0,   0,   0,   0,   0,    // clear
        0,   255, 255, 0,   255, 0,    // two runs, the first longer
        9,   255, 10,  255, 255, 255,  // the longer run at the end
        255, 255, 255, 255, 255, 255,
    };
    const std::vector<R> want{{0, 0, 0, 0}, {1, 5, 1, 3}, {0, 6, 3, 6}, {0, 6, 0, 6}};
    EXPECT_EQ(AlphaMask(mask, 6, 4).rows(), want);
    EXPECT_TRUE(AlphaMask({}, 6, 4).rows().empty()) << "an opaque picture keeps no rows";
}

// A quad's area on a 100 x 50 target whose projection is one unit per pixel.
TEST(QuadCoverage, AreaOnTheTargetCutToItAndItsClip) {
    const Mat4 p = Mat4::ortho(0, 100, 0, 50);
    const QuadCoverage::PixelBox target{0, 0, 100, 50};
    auto rect = [](float x0, float y0, float x1, float y1) {
        return Quad{{x0, y0, 0, {}}, {x1, y0, 0, {}}, {x0, y1, 0, {}}, {x1, y1, 0, {}}};
    };
    // A 20 x 20 square turned 45 degrees about (50, 25).
    const float d = 10 * std::sqrt(2.0f);
    const Quad diamond{
        {50, 25 - d, 0, {}}, {50 + d, 25, 0, {}}, {50 - d, 25, 0, {}}, {50, 25 + d, 0, {}}};
    struct Case {
        const char* name;
        Quad quad;
        QuadCoverage::PixelBox clip;
        double want;
    };
    const Case cases[] = {
        {"inside", rect(10, 10, 30, 20), target, 200},
        {"overhanging two edges", rect(-10, 40, 20, 70), target, 200},
        {"off the target", rect(120, 0, 140, 10), target, 0},
        {"under a clip", rect(0, 0, 100, 50), {25, 5, 75, 15}, 500},
        {"turned", diamond, target, 400},
        {"turned, its lower half clipped away", diamond, {0, 25, 100, 50}, 200},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(QuadCoverage::coveredPixels(c.quad, p, target, c.clip), c.want, 1e-3) << c.name;
}
