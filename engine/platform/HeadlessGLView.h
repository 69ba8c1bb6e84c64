#pragma once

#include "engine/platform/GLView.h"

namespace stage {

// A GLES2 context on EGL with no display at all (Mesa's surfaceless
// platform, software rendered), for tests, CI and the headless host.
class HeadlessGLView : public GLView {
public:
    // Null (one log line) when EGL offers no surfaceless GLES2 context.
    static HeadlessGLView* create(int width, int height);
    ~HeadlessGLView() override;

    bool isHeadless() const override { return true; }
    void makeCurrent() override;
    void present() override;

private:
    HeadlessGLView() = default;
    bool init(int width, int height);

    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace stage
