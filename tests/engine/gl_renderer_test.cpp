#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/gl_support.h"
#include "engine/io/Image.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using namespace stage;

namespace {

// Builds an upright rectangle with one colour at its four corners. The top edge gets v 0 and the
// bottom edge v 1, so the texture's first row lies along y1.
Quad quadAt(float x0, float y0, float x1, float y1, Color4B c) {
    Quad q;
    q.bl = {x0, y0, 0, c, 0, 1};
    q.br = {x1, y0, 0, c, 1, 1};
    q.tl = {x0, y1, 0, c, 0, 0};
    q.tr = {x1, y1, 0, c, 1, 0};
    return q;
}

}  // namespace

using RendererTest = GLTest;

TEST_F(RendererTest, QuadLandsOnTheTargetPixelsItCovers) {
    FrameBuffer fb;
    ASSERT_TRUE(fb.init(8, 4));
    Texture2D tex;
    const unsigned char white[4] = {255, 255, 255, 255};
    // A single white texel leaves the vertex colour unchanged, whatever the texture coordinates.
    ASSERT_TRUE(tex.initWithData(white, 1, 1));
    GLRenderer* r = renderer();
    unsigned long before = r->getDrawCount();
    r->pushTarget(fb.getName(), 8, 4, GLRenderer::targetProjection(8, 4));
    r->clear({0, 0, 0, 0});
    r->drawQuad(quadAt(2, 1, 5, 3, {255, 0, 0, 255}), &tex, nullptr, BlendFunc::premultiplied());
    r->popTarget();
    EXPECT_EQ(r->getDrawCount(), before + 1);
    RefPtr<Image> img(fb.readPixels(0, 0, 8, 4));
    ASSERT_TRUE(img);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // A pixel counts as inside when its centre is: the quad from 2 to 5 covers columns 2,
            // 3 and 4, and from 1 to 3 rows 1 and 2. Those rows are equally far from both edges,
            // so the expectation holds whichever way the rows run.
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            EXPECT_EQ(img->getPixel(x, y), (inside ? Color4B{255, 0, 0, 255} : Color4B{}))
                << x << "," << y;
        }
}

TEST_F(RendererTest, ScreenProjectionWithoutBorderShowsTheCentreOfTheCanvas) {
    // A 100x100 canvas on a 200x100 frame, no border: scale 2, 50 units visible vertically.
    Mat4 p = GLRenderer::designProjection({200, 100}, {100, 100}, 2, 2);
    // Elements 0 and 5 scale and 12 and 13 shift, as in a column-major matrix. Vertically the
    // frame shows 100 / 2 = 50 units around the middle at 50, so 25 and 75 must reach the clip
    // edges: 0.04 * 25 - 2 = -1 and 0.04 * 75 - 2 = 1.
    auto clipX = [&](float x) { return p.m[0] * x + p.m[12]; };
    auto clipY = [&](float y) { return p.m[5] * y + p.m[13]; };
    EXPECT_FLOAT_EQ(clipX(0), -1);
    EXPECT_FLOAT_EQ(clipX(100), 1);
    EXPECT_FLOAT_EQ(clipY(25), -1);
    EXPECT_FLOAT_EQ(clipY(75), 1);
}

TEST_F(RendererTest, BrokenShaderGivesNoProgram) {
    testing::internal::CaptureStderr();
    // EXPECT lets the test go on after a failure, so GetCapturedStderr is reached and the capture
    // ends.
    EXPECT_EQ(GLProgram::create(shaders::kPositionTextureColorVert, "void main() { nonsense; }"),
              nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("does not compile"), std::string::npos) << err;
}

class FadeDrawTest : public GLTest {
protected:
    // The Director goes before the base fixture's own teardown, and no scene of this test stays in
    // it for the next one.
    void TearDown() override {
        Director::destroyInstance();
        GLTest::TearDown();
    }
    // One pixel of whatever the Director shows now.
    Color4B shown() {
        // One pixel is enough because the scenes and the fade are plain colours over the whole
        // area. During a fade the running scene is the transition itself.
        RenderTexture* rt = RenderTexture::create(1, 1);
        gltest::drawInto(rt, Director::getInstance()->getRunningScene(), {0, 0, 0, 1});
        return gltest::pixelAt(rt, 0, 0);
    }
    static Scene* solid(Color4B c) {
        Scene* s = Scene::create();
        s->addChild(LayerColor::create(c));
        return s;
    }
};

// The colour covers the old scene over the first half and uncovers the new one
// over the second.
TEST_F(FadeDrawTest, FadeThroughAColourIsDrawnOverOutgoingThenIncoming) {
    Director::destroyInstance();
    Director* d = Director::getInstance();
    d->runWithScene(solid({255, 0, 0, 255}));
    d->stepFrame(0);
    EXPECT_EQ(shown(), (Color4B{255, 0, 0, 255}));
    d->replaceSceneWithFade(solid({0, 0, 255, 255}), 1.0f, {0, 0, 0});
    // A step of zero time lets the transition take over before the clock counts. Then 0.25 s of 1
    // s is half of the covering part, 255 / 2 or about 127 red; 0.75 s is half of the uncovering
    // part, about 127 blue; 1.05 s is past the end, so the last colour must be exact.
    d->stepFrame(0);
    d->stepFrame(0.25f);
    EXPECT_TRUE(near(shown(), {127, 0, 0, 255}, 2));
    d->stepFrame(0.5f);
    EXPECT_TRUE(near(shown(), {0, 0, 127, 255}, 2));
    d->stepFrame(0.3f);
    EXPECT_EQ(shown(), (Color4B{0, 0, 255, 255}));
}

// Presenting keeps at most a frame in flight; every frame still shows what was
// drawn into it, including a picture changed between frames.
TEST_F(RendererTest, HeadlessFramesPresentedInARowEachShowTheirOwnDrawing) {
    GLRenderer* r = renderer();
    Texture2D tex;
    const unsigned char red[4] = {255, 0, 0, 255};
    ASSERT_TRUE(tex.initWithData(red, 1, 1));
    r->setScreenProjection(GLRenderer::designProjection({64, 64}, {64, 64}, 1, 1));
    for (int frame = 0; frame < 6; ++frame) {
        // Runs 0, 40, up to 200, which fits a byte and gives each frame its own red, so a picture
        // left over from another frame would be noticed.
        const auto level = static_cast<unsigned char>(40 * frame);
        const unsigned char px[4] = {level, 0, 255, 255};
        tex.updateRegion(0, 0, 1, 1, px);
        r->beginFrame();
        r->drawQuad(quadAt(0, 0, 64, 64, {255, 255, 255, 255}), &tex, nullptr,
                    BlendFunc::premultiplied());
        r->endFrame();
        view_->present();
        RefPtr<Image> shot(view_->readFrame());
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->getPixel(32, 32), (Color4B{level, 0, 255, 255})) << "frame " << frame;
    }
}

// Start-up prepares only what pictures need (blended, and without blending
// for opaque ones: two draws); the second frame prepares the rest (a pixel-exact picture and a
// colour quad: two draws) before it clears, and shows nothing but its own drawing.
TEST_F(RendererTest, TheRestIsPreparedAtTheSecondFrameWithoutShowing) {
    GLRenderer* r = renderer();
    r->setScreenProjection(GLRenderer::designProjection({64, 64}, {64, 64}, 1, 1));
    r->setClearColor({0, 1, 0, 1});
    unsigned long draws = r->getBatchCount();
    r->prepareStandardDrawing();
    EXPECT_EQ(r->getBatchCount() - draws, 2u) << "at start-up";
    for (int frame = 0; frame < 3; ++frame) {
        draws = r->getBatchCount();
        r->beginFrame();
        EXPECT_EQ(r->getBatchCount() - draws, frame == 1 ? 2u : 0u) << "frame " << frame;
        r->drawColorQuad(quadAt(16, 16, 48, 48, {255, 0, 0, 255}), BlendFunc::premultiplied());
        r->endFrame();
        view_->present();
        RefPtr<Image> shot(view_->readFrame());
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->getPixel(0, 63), (Color4B{0, 255, 0, 255})) << "frame " << frame;
        EXPECT_EQ(shot->getPixel(32, 32), (Color4B{255, 0, 0, 255})) << "frame " << frame;
    }
    r->setClearColor({0, 0, 0, 1});
}

// The drawing of a frame leaves the game's thread for the driver's own, where
// the driver has one (Mesa does, unless the environment turns it off).
TEST_F(RendererTest, AMesaDriverRunsTheGLCallsOnAThreadOfItsOwn) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || !std::strstr(version, "Mesa")) GTEST_SKIP() << "not a Mesa driver";
    const char* asked = std::getenv("mesa_glthread");
    if (!asked || std::strcmp(asked, "true") != 0) GTEST_SKIP() << "turned off by the environment";
    // A real frame is drawn first, so the driver has had GL commands to work on before the threads
    // are listed.
    renderer()->beginFrame();
    renderer()->drawColorQuad(quadAt(0, 0, 8, 8, {255, 0, 0, 255}), BlendFunc::premultiplied());
    renderer()->endFrame();
    bool found = false;
    // Linux lists one directory per thread here, with the thread's name in comm. The name ends in
    // a newline, which getline drops; otherwise ends_with could not match.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        found = found || name.ends_with(":gl0");
    }
    EXPECT_TRUE(found) << "no driver command thread among this process's threads";
}

// Asking for the driver's thread quiets the driver's notice about that one
// option while the driver opens, and leaves its other diagnostics as the
// environment has them: MESA_DEBUG, absent when the process started, is
// absent again once the view is open.
TEST_F(RendererTest, TheDriverIsQuietedOnlyWhileItOpens) {
    std::ifstream atStart("/proc/self/environ", std::ios::binary);
    std::string entry;
    while (std::getline(atStart, entry, '\0'))
        if (entry.starts_with("MESA_DEBUG=")) GTEST_SKIP() << "MESA_DEBUG set by the environment";
    EXPECT_EQ(std::getenv("MESA_DEBUG"), nullptr);
}
