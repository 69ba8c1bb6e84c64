#pragma once

#include "engine/platform/GLView.h"

namespace stage {

// A GLES2 context on EGL with no display at all (Mesa's surfaceless
// platform, software rendered), for tests, CI and the headless host.
//
// Nothing shows a headless frame, so nothing would make the driver wait for
// one: each present only queues the frame, and a software driver keeps dozens
// queued. The first call that must wait for the GPU (a texture deleted or
// replaced, a read-back) then waits for all of them at once, one frame taking
// hundreds of milliseconds. present() therefore keeps at most one frame
// in flight behind the one just queued: it waits for the frame before.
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

    // The page's variant has no context of its own and leaves these unused.
    [[maybe_unused]] void* display_ = nullptr;
    [[maybe_unused]] void* context_ = nullptr;
    [[maybe_unused]] void* lastFrame_ = nullptr;  // fence after the frame queued last, or null
    [[maybe_unused]] bool fences_ = false;  // EGL_KHR_fence_sync; without it present() finishes
};

}  // namespace stage
