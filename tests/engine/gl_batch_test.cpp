// Quads held back and sent together must come out exactly as drawn one by
// one: overlapping quads of different textures, programs, uniforms and blends
// on a strip of pixels, checked against the blend arithmetic done by hand, with
// the number of GL draws each sequence needs.
#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/gl_support.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Shaders.h"
#include "engine/scene/Sprite.h"

using namespace stage;

namespace {

// Width of the target in pixels. Every step must stay within 0 to 8, because blendByHand indexes
// its pixel array with x0 and x1 and does no bounds check.
constexpr int kStrip = 8;

// Multiplies the texel by a colour of its own instead of the vertex colour.
const char* kGainFrag = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec3 u_gain;
void main() {
    vec4 t = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(t.rgb * u_gain, t.a);
}
)";

// The two white textures hold the same single texel, so they differ only as GL objects: a change
// between them splits a run without altering the expected colours. kNoTexture goes with
// kColourOnly; with another program, draw() would use otherWhite_ for it.
enum Tex { kWhite, kOtherWhite, kNoTexture };
enum Prog { kStandard, kGain, kColourOnly };

// One quad over pixels [x0, x1) of the strip.
struct Step {
    // Half-open, so {2, 4} covers pixels 2 and 3 and two steps that share an edge do not overlap.
    int x0, x1;
    // Has no effect for kGain, whose shader never reads the vertex colour.
    Color4B colour;  // premultiplied vertex colour
    Tex texture;
    Prog program;
    std::array<float, 3> gain;  // u_gain, for kGain
    BlendFunc blend;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // Counts runs of neighbouring steps with equal state. In the uniform case, steps two and three
    // share {0, 1, 0} and join, so five steps need four draws.
    unsigned long draws;  // GL draw calls the sequence needs
};

constexpr BlendFunc kOver = BlendFunc::premultiplied();
constexpr BlendFunc kAdd = BlendFunc::additive();
constexpr BlendFunc kReplace = BlendFunc::disabled();
constexpr std::array<float, 3> kNoGain{1, 1, 1};

// Quads overlap in different colours so that a wrong order shows. In the first case the strip ends
// as red, green, blue, blue, green, red and two clear pixels; joining the two kWhite quads ahead
// of the green one would leave green at pixels 2 and 3.
const Case kCases[] = {
    {"a texture drawn either side of another keeps the other between",
     {{0, 6, {255, 0, 0, 255}, kWhite, kStandard, kNoGain, kOver},
      {1, 5, {0, 255, 0, 255}, kOtherWhite, kStandard, kNoGain, kOver},
      {2, 4, {0, 0, 255, 255}, kWhite, kStandard, kNoGain, kOver}},
     3},
    {"a run of one texture, one program and one blend is one draw, in order",
     {{0, 8, {200, 0, 0, 200}, kWhite, kStandard, kNoGain, kOver},
      {2, 7, {0, 128, 0, 128}, kWhite, kStandard, kNoGain, kOver},
      {4, 6, {0, 0, 64, 64}, kWhite, kStandard, kNoGain, kOver},
      {5, 8, {90, 90, 0, 180}, kWhite, kStandard, kNoGain, kOver}},
     1},
    {"each change of blend starts a new draw",
     {{0, 8, {255, 0, 0, 255}, kWhite, kStandard, kNoGain, kOver},
      {2, 6, {0, 200, 0, 128}, kWhite, kStandard, kNoGain, kAdd},
      {4, 8, {0, 0, 100, 100}, kWhite, kStandard, kNoGain, kReplace},
      {5, 7, {60, 60, 60, 60}, kWhite, kStandard, kNoGain, kOver}},
     4},
    {"a program's uniforms: a new value ends the run, an equal one joins it",
     {{0, 6, {255, 255, 255, 255}, kWhite, kGain, {1, 0, 0}, kOver},
      {3, 8, {255, 255, 255, 255}, kWhite, kGain, {0, 1, 0}, kOver},
      {6, 8, {255, 255, 255, 255}, kWhite, kGain, {0, 1, 0}, kOver},
      {1, 3, {0, 0, 255, 255}, kWhite, kStandard, kNoGain, kOver},
      {2, 4, {255, 255, 255, 255}, kWhite, kGain, {0, 0.5f, 1}, kAdd}},
     4},
    {"colour quads between textured ones",
     {{0, 5, {0, 0, 255, 255}, kWhite, kStandard, kNoGain, kOver},
      {2, 8, {100, 0, 0, 100}, kNoTexture, kColourOnly, kNoGain, kOver},
      {3, 4, {0, 255, 0, 255}, kWhite, kStandard, kNoGain, kOver},
      {6, 8, {0, 50, 0, 50}, kNoTexture, kColourOnly, kNoGain, kOver},
      {7, 8, {0, 0, 80, 80}, kNoTexture, kColourOnly, kNoGain, kOver}},
     4},
};

// What GL computes for the sequence, in floats rounded to the target's bytes.
std::array<Color4B, kStrip> blendByHand(const std::vector<Step>& steps) {
    // Starts at zero in all channels, matching the transparent clear in begin().
    std::array<std::array<float, 4>, kStrip> dst{};
    // Both factors depend on the source alpha alone. Whatever is not listed counts as 1, which is
    // right for GL_ONE; a case using another factor, such as a destination colour, needs its own
    // branch here first.
    auto factor = [](GLenum f, const std::array<float, 4>& src) {
        switch (f) {
            case GL_ZERO:
                return 0.0f;
            case GL_SRC_ALPHA:
                return src[3];
            case GL_ONE_MINUS_SRC_ALPHA:
                return 1 - src[3];
            default:
                return 1.0f;
        }
    };
    for (const Step& s : steps) {
        std::array<float, 4> src{s.colour.r / 255.0f, s.colour.g / 255.0f, s.colour.b / 255.0f,
                                 s.colour.a / 255.0f};
        // The gain replaces the vertex colour, and alpha is 1 because the shader passes on the
        // alpha of the opaque texel.
        if (s.program == kGain) src = {s.gain[0], s.gain[1], s.gain[2], 1};  // white texel
        for (int x = s.x0; x < s.x1; ++x)
            for (int k = 0; k < 4; ++k) {
                float v = src[k] * factor(s.blend.src, src) + dst[x][k] * factor(s.blend.dst, src);
                // Rounded after each step, not once at the end, since the target stores bytes
                // between draws. With factors GL_ONE and GL_ONE_MINUS_SRC_ALPHA, {0, 128, 0, 128}
                // over {200, 0, 0, 200} leaves red at 200 * 127 / 255 = 99.6, kept as 100, and
                // alpha at 227.6, kept as 228.
                dst[x][k] = std::round(std::clamp(v, 0.0f, 1.0f) * 255) / 255;
            }
    }
    std::array<Color4B, kStrip> out;
    for (int x = 0; x < kStrip; ++x) {
        // Values are already whole multiples of 1/255; lround keeps a float just under a whole
        // number from being cut to the byte below.
        auto b = [&](int k) { return static_cast<uint8_t>(std::lround(dst[x][k] * 255)); };
        out[x] = {b(0), b(1), b(2), b(3)};
    }
    return out;
}

// Corners go left to right at y 0, then left to right at y 1, which fills the one row of the
// strip. Texture v runs against y, which makes no difference with textures of a single texel.
Quad quadOver(int x0, int x1, Color4B c) {
    const float l = static_cast<float>(x0), r = static_cast<float>(x1);
    return Quad{{l, 0, 0, c, 0, 1}, {r, 0, 0, c, 1, 1}, {l, 1, 0, c, 0, 0}, {r, 1, 0, c, 1, 0}};
}

class BatchTest : public GLTest {
protected:
    // The base SetUp runs first because the target, textures and program all need GL. A failed
    // ASSERT here makes gtest skip the test body, so the tests use these members without checking
    // them again.
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(strip_.init(kStrip, 1));
        const unsigned char white[4] = {255, 255, 255, 255};
        ASSERT_TRUE(white_.initWithData(white, 1, 1));
        ASSERT_TRUE(otherWhite_.initWithData(white, 1, 1));
        gain_ = RefPtr<GLProgram>(GLProgram::create(shaders::kPositionTextureColorVert, kGainFrag));
        ASSERT_TRUE(gain_);
        gainAt_ = gain_->getUniformLocation("u_gain");
    }
    // Opens a pass on the strip; each call needs a matching end() to pop the target again.
    void begin() {
        renderer()->pushTarget(strip_.getName(), kStrip, 1,
                               GLRenderer::targetProjection(kStrip, 1));
        renderer()->clear({0, 0, 0, 0});
    }
    void draw(const Step& s) {
        Quad q = quadOver(s.x0, s.x1, s.colour);
        if (s.program == kColourOnly) return renderer()->drawColorQuad(q, s.blend);
        GLProgram* program = nullptr;
        // The uniform is set just before the quad is handed over, while earlier quads with another
        // value may still be held. Those must still come out with the value they were drawn with.
        if (s.program == kGain) {
            program = gain_.get();
            program->setUniform3f(gainAt_, s.gain[0], s.gain[1], s.gain[2]);
        }
        renderer()->drawQuad(q, s.texture == kWhite ? &white_ : &otherWhite_, program, s.blend);
    }
    // Pops the target before reading, so the pass is complete. A failed read yields zero pixels,
    // which then fail the comparison wherever colour is expected.
    std::array<Color4B, kStrip> end() {
        renderer()->popTarget();
        std::array<Color4B, kStrip> px;
        RefPtr<Image> img(strip_.readPixels(0, 0, kStrip, 1));
        for (int x = 0; x < kStrip; ++x) px[x] = img ? img->getPixel(x, 0) : Color4B{};
        return px;
    }
    // Compares with a small tolerance, since GL may round blended values differently from
    // blendByHand and the differences can add up over several steps.
    void expectStrip(const std::array<Color4B, kStrip>& got,
                     const std::array<Color4B, kStrip>& want, const std::string& what) {
        for (int x = 0; x < kStrip; ++x)
            EXPECT_TRUE(near(got[x], want[x], 2)) << what << ", x " << x;
    }

    FrameBuffer strip_;
    Texture2D white_, otherWhite_;
    RefPtr<GLProgram> gain_;
    int gainAt_ = -1;
};

TEST_F(BatchTest, HeldQuadsComeOutInDrawOrderWithTheirOwnStateAndOnlyTheDrawsNeeded) {
    for (const Case& c : kCases) {
        // The uniform is set afresh by the first gain step of every case.
        gain_->setUniform3f(gainAt_, -1, -1, -1);
        begin();
        // Both counters keep running, so only differences count. Despite its name, getDrawCount
        // goes up by one for each quad, while getBatchCount goes up by one for each GL draw. The
        // second reading comes after end(), when nothing is held any more.
        unsigned long quads = renderer()->getDrawCount(), draws = renderer()->getBatchCount();
        for (const Step& s : c.steps) draw(s);
        std::array<Color4B, kStrip> got = end();
        EXPECT_EQ(renderer()->getDrawCount() - quads, c.steps.size()) << c.name;
        EXPECT_EQ(renderer()->getBatchCount() - draws, c.draws) << c.name;
        expectStrip(got, blendByHand(c.steps), c.name);
    }
}

// Whatever happens between two quads of one run happens between them on the
// target too: a render pass elsewhere, a clip, a clear, new texture pixels.
TEST_F(BatchTest, WhatHappensBetweenTwoQuadsOfARunSplitsIt) {
    // Both quads share texture, program and blend, so only what happens between them can split the
    // run. Both are opaque: the plain result is red with blue at pixels 2 to 5.
    const Step under{0, 8, {255, 0, 0, 255}, kWhite, kStandard, kNoGain, kOver};
    const Step over{2, 6, {0, 0, 255, 255}, kWhite, kStandard, kNoGain, kOver};
    const std::array<Color4B, kStrip> both = blendByHand({under, over});
    FrameBuffer elsewhere;
    ASSERT_TRUE(elsewhere.init(2, 1));

    begin();
    draw(under);
    // If the held red quad were sent only after this switch, it could land in the wrong target.
    // Pixel 0 of the other target must therefore stay green from its clear, and pixel 1 white from
    // its own quad.
    renderer()->pushTarget(elsewhere.getName(), 2, 1, GLRenderer::targetProjection(2, 1));
    renderer()->clear({0, 1, 0, 1});
    renderer()->drawQuad(quadOver(1, 2, {255, 255, 255, 255}), &white_, nullptr, kOver);
    renderer()->popTarget();
    draw(over);
    expectStrip(end(), both, "a render pass in between");
    RefPtr<Image> side(elsewhere.readPixels(0, 0, 2, 1));
    EXPECT_EQ(side->getPixel(0, 0), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(side->getPixel(1, 0), (Color4B{255, 255, 255, 255}));

    begin();
    draw(under);
    // The clip covers pixels 4 to 7 and must apply to the second quad only. Blue then shows at 4
    // and 5, while 0 to 3 keep the red drawn before the clip.
    renderer()->pushClip({4, 0, 4, 1});
    draw(over);
    renderer()->popClip();
    std::array<Color4B, kStrip> clipped = blendByHand({under});
    std::copy(both.begin() + 4, both.end(), clipped.begin() + 4);
    expectStrip(end(), clipped, "a clip in between");

    begin();
    draw(under);
    // The red quad must reach the target before the clear wipes it; sent later, it would show at
    // pixels 0, 1, 6 and 7, which are expected to be clear.
    renderer()->clear({0, 0, 0, 0});
    draw(over);
    expectStrip(end(), blendByHand({over}), "a clear in between");

    begin();
    draw(under);
    const unsigned char black[4] = {0, 0, 0, 255};
    // The first quad must be drawn with the white texel and the second with the black one, giving
    // red at the ends and opaque black at 2 to 5. Sent after the upload, the first would turn
    // black too.
    white_.updateRegion(0, 0, 1, 1, black);
    draw(over);
    std::array<Color4B, kStrip> dimmed = blendByHand({under});
    for (int x = 2; x < 6; ++x) dimmed[x] = {0, 0, 0, 255};
    expectStrip(end(), dimmed, "new texture pixels in between");

    // The run that used the texture is no longer the last one held.
    const unsigned char white[4] = {255, 255, 255, 255};
    white_.updateRegion(0, 0, 1, 1, white);
    // Drawn with the other texture, this quad closes the run of white_ and starts its own. The
    // upload below must still send the earlier run first, so looking at the latest run alone is
    // not enough. Expected are red at 0 and 1, black at 2 to 5 and green at 6 and 7.
    const Step aside{6, 8, {0, 255, 0, 255}, kOtherWhite, kStandard, kNoGain, kOver};
    begin();
    draw(under);
    draw(aside);
    white_.updateRegion(0, 0, 1, 1, black);
    draw(over);
    dimmed = blendByHand({under, aside});
    for (int x = 2; x < 6; ++x) dimmed[x] = {0, 0, 0, 255};
    expectStrip(end(), dimmed, "new pixels for a texture an earlier run uses");
}

// Nothing held back is lost or left for later: reading pixels, or the end of
// the frame, sends it.
TEST_F(BatchTest, ReadingBackSendsWhatIsHeld) {
    begin();
    draw({1, 3, {0, 255, 0, 255}, kWhite, kStandard, kNoGain, kOver});
    // Read while the strip is still the pushed target, so the quad has to be sent by the read
    // itself and not by popTarget.
    RefPtr<Image> now(strip_.readPixels(0, 0, kStrip, 1));
    EXPECT_EQ(now->getPixel(2, 0), (Color4B{0, 255, 0, 255}));
    end();
}

TEST_F(BatchTest, MoreQuadsThanOneDrawCanIndexGoOutInSeveral) {
    // Three quads more than a single draw can take, so exactly two draws are needed.
    const size_t n = QuadBatch::kMaxQuads + 3;
    std::vector<Quad> quads(n, quadOver(0, 4, {255, 0, 0, 255}));
    // The last quad alone covers pixels 4 to 7, so blue at pixel 7 shows that the remainder was
    // sent as well as the first full draw.
    quads.back() = quadOver(4, 8, {0, 0, 255, 255});
    // Drawn as asked: opaque quads stacked alike would hide one another.
    renderer()->setSavesFill(false);
    begin();
    unsigned long draws = renderer()->getBatchCount();
    renderer()->drawQuads(quads.data(), quads.size(), &white_, nullptr, kOver);
    std::array<Color4B, kStrip> got = end();
    // Switched back only after end(), so the whole pass runs with the saving off.
    renderer()->setSavesFill(true);
    EXPECT_EQ(renderer()->getBatchCount() - draws, 2u);
    EXPECT_EQ(got[0], (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(got[7], (Color4B{0, 0, 255, 255}));
}

TEST_F(BatchTest, AParticleSystemIsOneDraw) {
    ParticleConfig c;
    c.maxParticles = 300;
    c.life = 5;
    // Spreads the particles along the strip around x 4. With the system at y 0.5 and a size of 4,
    // they reach over the full height of the single row.
    c.posVar = {3, 0};
    c.startSize = 4;
    RefPtr<ParticleSystem> p(ParticleSystem::createWithConfig(c));
    p->setTexture(&white_);
    p->setPosition(4, 0.5f);
    p->update(1.0f);
    // Guards against an empty pass: with few or no particles, the counts below would prove little
    // about batching.
    ASSERT_GT(p->particleCount(), 50);
    begin();
    unsigned long quads = renderer()->getDrawCount(), draws = renderer()->getBatchCount();
    // Visited directly with the identity transform, so the system's position is already in strip
    // pixels.
    p->visit(*renderer(), AffineTransform::identity());
    std::array<Color4B, kStrip> got = end();
    EXPECT_EQ(renderer()->getDrawCount() - quads, static_cast<unsigned long>(p->particleCount()));
    EXPECT_EQ(renderer()->getBatchCount() - draws, 1u);
    EXPECT_EQ(got[4].a, 255);
}

}  // namespace
