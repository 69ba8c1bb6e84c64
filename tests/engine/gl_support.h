#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/render/GLRenderer.h"

// One surfaceless GL context for the tests of a suite; the autorelease pool is
// drained after every test so objects die while the context is still current.
class GLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        view_.reset(stage::HeadlessGLView::create(64, 64));
        if (view_) view_->drawThrough(*renderer());
    }
    static void TearDownTestSuite() {
        stage::AutoreleasePool::current().clear();
        view_.reset();
    }
    void SetUp() override { ASSERT_NE(view_, nullptr) << "no surfaceless EGL context"; }
    void TearDown() override { stage::AutoreleasePool::current().clear(); }

    static stage::GLRenderer* renderer() { return stage::GLRenderer::getInstance(); }

    static inline std::unique_ptr<stage::HeadlessGLView> view_;
};

#include <initializer_list>

#include "engine/base/Color.h"
#include "engine/io/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"

namespace gltest {

// A texture of w x h straight-alpha pixels given row by row from the top.
inline stage::Texture2D* makeTexture(
    int w, int h, std::initializer_list<stage::Color4B> px,
    stage::Texture2D::Filter filter = stage::Texture2D::Filter::PixelExact) {
    stage::Image img;
    img.initWithSize(w, h);
    int i = 0;
    for (const auto& c : px) {
        img.setPixel(i % w, i / w, c);
        ++i;
    }
    auto* tex = new stage::Texture2D();
    tex->setFilter(filter);
    tex->initWithImage(&img);
    tex->autorelease();
    return tex;
}

// The texture pixel covering design point (x + 0.5, y + 0.5) of the render texture.
inline stage::Color4B pixelAt(stage::RenderTexture* rt, int x, int y) {
    stage::Image* img = rt->newImage();
    stage::Color4B c = img->getPixel(x, rt->getPixelsHigh() - 1 - y);
    img->release();
    return c;
}

inline void drawInto(stage::RenderTexture* rt, stage::Node* node,
                     stage::Color4F clear = {0, 0, 0, 0}) {
    rt->beginWithClear(clear.r, clear.g, clear.b, clear.a);
    rt->drawNode(node);
    rt->end();
}

}  // namespace gltest

namespace stage {
// gtest finds this by argument-dependent lookup when it prints a colour.
inline void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace stage

// Channel by channel within `tol`.
inline ::testing::AssertionResult near(stage::Color4B got, stage::Color4B want, int tol = 1) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol &&
        d(got.a, want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << ::testing::PrintToString(got) << " want " << ::testing::PrintToString(want);
}
