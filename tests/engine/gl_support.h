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
    static void SetUpTestSuite() { view_.reset(stage::HeadlessGLView::create(64, 64)); }
    static void TearDownTestSuite() {
        stage::AutoreleasePool::current().clear();
        view_.reset();
    }
    void SetUp() override { ASSERT_NE(view_, nullptr) << "no surfaceless EGL context"; }
    void TearDown() override { stage::AutoreleasePool::current().clear(); }

    static stage::GLRenderer* renderer() { return stage::GLRenderer::shared(); }

    static inline std::unique_ptr<stage::HeadlessGLView> view_;
};
