#pragma once

#include "engine/platform/FramePresenter.h"
#include "engine/platform/GLView.h"

namespace stage {

// A desktop window with a GLES2 context through SDL2 (its EGL path, since
// the GLX path offers no ES profile on Mesa). Frames are drawn offscreen at
// the device's frame size and shown scaled to fit the window, keeping the
// aspect ratio; the window starts as large as fits the screen.
class WindowGLView : public GLView {
public:
    // Null (one log line) when no display or no GLES2 context is available.
    static WindowGLView* create(const char* title, int frameWidth, int frameHeight);
    ~WindowGLView() override;

    bool isHeadless() const override { return false; }
    void makeCurrent() override;
    void present() override;

    // Window pixel (origin top left; on the page, CSS pixels from the canvas's
    // top left) to frame pixel, through the current letterbox.
    Point windowToFrame(Point windowPixel) const {
        return presenter_.windowToFrame(windowPixel, frameSize_);
    }
    void* getSDLWindow() const { return window_; }

private:
    WindowGLView() = default;
    bool init(const char* title, int frameWidth, int frameHeight);
    void updateLetterbox();

    void* window_ = nullptr;
    void* context_ = nullptr;
    FramePresenter presenter_;
};

}  // namespace stage
