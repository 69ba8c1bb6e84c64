/*
 * Opens a desktop window through SDL2 with a GLES2 context and shows the engine's offscreen frame
 * in it, scaled. Building stops at the first step that fails, and the half-built view is then
 * deleted, so the destructor has to cope with a missing window or context. Once built, each
 * present refits the letterbox to the window's current size, draws the frame's texture and swaps.
 */
#include "engine/platform/WindowGLView.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/FrameBuffer.h"

namespace stage {

namespace {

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
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // As large as the frame, scaled down to fit the usable screen area.
    float scale = 1;
    SDL_Rect usable;
    // The factor is capped at 1, so a small frame is never enlarged. A 1000 x 2000 frame on a
    // usable area of 1920 x 1000 gets min(1, 1.824, 0.475), a window of about 475 x 950.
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
    if (!presenter_.init()) {
        log("WindowGLView: cannot build the present program");
        return false;
    }
    return createFrame(frameWidth, frameHeight);
}

WindowGLView::~WindowGLView() {
    if (context_) {
        // GL objects can only be freed while their context is current, so the presenter and the
        // frame go before the context, and the window goes last.
        makeCurrent();
        presenter_.release();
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
    // On a high-density screen the drawable has more pixels than the window has units; drawing
    // needs the first, window positions the second.
    int drawableW = 0, drawableH = 0, windowW = 0, windowH = 0;
    SDL_GL_GetDrawableSize(win, &drawableW, &drawableH);
    SDL_GetWindowSize(win, &windowW, &windowH);
    presenter_.fit(frameSize_, drawableW, drawableH, windowW, windowH);
}

void WindowGLView::present() {
    if (!frame_) return;
    updateLetterbox();
    presenter_.draw(frame_->getTexture()->getName());
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace stage
