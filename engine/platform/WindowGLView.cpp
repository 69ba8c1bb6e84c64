#include "engine/platform/WindowGLView.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLState.h"
#include "engine/render/ProgramBinaryStore.h"

namespace stage {

namespace {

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

// The frame is copied to the window with a full-viewport quad.
GLuint buildPresentProgram() {
    ProgramBinaryStore* store = ProgramBinaryStore::getInstance();
    GLuint p = glCreateProgram();
    if (store->load(p, kPresentVert, kPresentFrag)) return p;
    GLuint vs = compileShader(GL_VERTEX_SHADER, kPresentVert);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kPresentFrag);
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
    store->save(p, kPresentVert, kPresentFrag);
    return p;
}

void* entryPoint(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

}  // namespace

WindowGLView* WindowGLView::create(const char* title, int frameWidth, int frameHeight) {
    auto* view = new WindowGLView();
    if (view->init(title, frameWidth, frameHeight)) return view;
    delete view;
    return nullptr;
}

bool WindowGLView::init(const char* title, int frameWidth, int frameHeight) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    const DriverOpening opening;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("WindowGLView: no video: %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // As large as the frame, scaled down to fit the usable screen area.
    float scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::min({1.0f, usable.w * 0.95f / frameWidth, usable.h * 0.95f / frameHeight});
    int w = std::max(1, static_cast<int>(frameWidth * scale));
    int h = std::max(1, static_cast<int>(frameHeight * scale));
    SDL_Window* win =
        SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        log("WindowGLView: cannot open a window: %s", SDL_GetError());
        return false;
    }
    window_ = win;
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        log("WindowGLView: no GLES2 context: %s", SDL_GetError());
        return false;
    }
    context_ = ctx;
    makeCurrent();
    SDL_GL_SetSwapInterval(1);
    offerProgramBinaries(entryPoint);
    presentProgram_ = buildPresentProgram();
    if (!presentProgram_) {
        log("WindowGLView: cannot build the present program");
        return false;
    }
    return createFrame(frameWidth, frameHeight);
}

WindowGLView::~WindowGLView() {
    if (context_) {
        makeCurrent();
        if (presentProgram_) glDeleteProgram(presentProgram_);
        destroyFrame();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowGLView::makeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

void WindowGLView::updateLetterbox() {
    auto* win = static_cast<SDL_Window*>(window_);
    SDL_GL_GetDrawableSize(win, &drawableW_, &drawableH_);
    SDL_GetWindowSize(win, &windowW_, &windowH_);
    float s = std::min(drawableW_ / frameSize_.width, drawableH_ / frameSize_.height);
    boxW_ = frameSize_.width * s;
    boxH_ = frameSize_.height * s;
    boxX_ = (drawableW_ - boxW_) * 0.5f;
    boxY_ = (drawableH_ - boxH_) * 0.5f;
}

Point WindowGLView::windowToFrame(Point p) const {
    // Window coordinates may differ from drawable pixels on high-density screens.
    float kx = windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1;
    float ky = windowH_ > 0 ? static_cast<float>(drawableH_) / windowH_ : 1;
    return {(p.x * kx - boxX_) * frameSize_.width / boxW_,
            (p.y * ky - boxY_) * frameSize_.height / boxH_};
}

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
    // Only slot 0 is fed here; the renderer's colour and texture slots are
    // switched off for this draw and back on after.
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEnableVertexAttribArray(1);
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace stage
