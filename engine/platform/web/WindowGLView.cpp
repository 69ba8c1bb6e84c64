#include "engine/platform/WindowGLView.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLState.h"

namespace stage {

namespace {

// The page's canvas; the page lays it out (the whole page or a container of
// its own) and the view follows whatever size it is given.
const char* kCanvas = "#canvas";

const char* kPresentVert = R"(
attribute vec2 a_position;
varying mediump vec2 v_uv;
void main() {
    v_uv = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

const char* kPresentFrag = R"(
precision mediump float;
varying mediump vec2 v_uv;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = vec4(texture2D(u_texture, v_uv).rgb, 1.0);
}
)";

GLuint compileShader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

GLuint buildPresentProgram() {
    GLuint vs = compileShader(GL_VERTEX_SHADER, kPresentVert);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kPresentFrag);
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, 0, "a_position");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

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
    presentProgram_ = buildPresentProgram();
    if (!presentProgram_) {
        log("WindowGLView: cannot build the present program");
        return false;
    }
    updateLetterbox();
    return createFrame(frameWidth, frameHeight);
}

WindowGLView::~WindowGLView() {
    if (!context_) return;
    makeCurrent();
    if (presentProgram_) glDeleteProgram(presentProgram_);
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
    drawableW_ = wantW;
    drawableH_ = wantH;
    windowW_ = std::max(1, static_cast<int>(std::lround(cssW)));
    windowH_ = std::max(1, static_cast<int>(std::lround(cssH)));
    if (frameSize_.width <= 0 || frameSize_.height <= 0) return;
    float s = std::min(drawableW_ / frameSize_.width, drawableH_ / frameSize_.height);
    boxW_ = frameSize_.width * s;
    boxH_ = frameSize_.height * s;
    boxX_ = (drawableW_ - boxW_) * 0.5f;
    boxY_ = (drawableH_ - boxH_) * 0.5f;
}

// Page coordinates (CSS pixels from the canvas's top left) to frame pixels.
Point WindowGLView::windowToFrame(Point p) const {
    float kx = windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1;
    float ky = windowH_ > 0 ? static_cast<float>(drawableH_) / windowH_ : 1;
    return {(p.x * kx - boxX_) * frameSize_.width / boxW_,
            (p.y * ky - boxY_) * frameSize_.height / boxH_};
}

// The browser shows what is drawn once the frame's callback returns.
void WindowGLView::present() {
    if (!frame_) return;
    updateLetterbox();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableW_, drawableH_);
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(static_cast<GLint>(boxX_), static_cast<GLint>(boxY_), static_cast<GLsizei>(boxW_),
               static_cast<GLsizei>(boxH_));
    glstate::useProgram(presentProgram_);
    glstate::bindTexture2D(frame_->getTexture()->getName());
    glstate::blendFunc(GL_ONE, GL_ZERO);
    static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEnableVertexAttribArray(1);
}

}  // namespace stage
