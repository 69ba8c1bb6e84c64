#include "engine/platform/WindowGLView.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FrameBuffer.h"

namespace stage {

namespace {

// The page's canvas; the page lays it out (the whole page or a container of
// its own) and the view follows whatever size it is given.
const char* kCanvas = "#canvas";

}  // namespace

WindowGLView* WindowGLView::create(const char* title, int frameWidth, int frameHeight) {
    auto* view = new WindowGLView();
    if (view->init(title, frameWidth, frameHeight)) return view;
    delete view;
    return nullptr;
}

bool WindowGLView::init(const char*, int frameWidth, int frameHeight) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
    if (ctx <= 0) {
        log("WindowGLView: the page offers no WebGL context (%d)", static_cast<int>(ctx));
        return false;
    }
    context_ = reinterpret_cast<void*>(static_cast<intptr_t>(ctx));
    makeCurrent();
    if (!presenter_.init()) {
        log("WindowGLView: cannot build the present program");
        return false;
    }
    updateLetterbox();
    return createFrame(frameWidth, frameHeight);
}

WindowGLView::~WindowGLView() {
    if (!context_) return;
    makeCurrent();
    presenter_.release();
    destroyFrame();
    emscripten_webgl_destroy_context(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
}

void WindowGLView::makeCurrent() {
    emscripten_webgl_make_context_current(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
}

// The canvas keeps as many pixels as its laid-out size on this screen (its
// CSS size times the device pixel ratio), so the frame is drawn sharp after
// every resize, zoom or move to another screen.
void WindowGLView::updateLetterbox() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    const int wantW = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int wantH = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int haveW = 0, haveH = 0;
    emscripten_get_canvas_element_size(kCanvas, &haveW, &haveH);
    if (haveW != wantW || haveH != wantH) emscripten_set_canvas_element_size(kCanvas, wantW, wantH);
    presenter_.fit(frameSize_, wantW, wantH, std::max(1, static_cast<int>(std::lround(cssW))),
                   std::max(1, static_cast<int>(std::lround(cssH))));
}

// The browser shows what is drawn once the frame's callback returns.
void WindowGLView::present() {
    if (!frame_) return;
    updateLetterbox();
    presenter_.draw(frame_->getTexture()->getName());
}

}  // namespace stage
