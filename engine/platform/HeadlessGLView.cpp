/*
 * Opens a GLES2 context that has no surface and paces the frames drawn in it. create() runs
 * init(), which goes from display to config to context, makes the context current, and only then
 * looks for fences, offers the program binary calls and builds the offscreen frame. Each present()
 * leaves a fence in lastFrame_ for the next one to wait on. The destructor also cleans up after an
 * init() that stopped halfway, going by whether context_ was set.
 */
#include "engine/platform/HeadlessGLView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "engine/base/Log.h"

namespace stage {

namespace {

// Gives eglGetProcAddress the plain signature that offerProgramBinaries takes.
void* entryPoint(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

EGLDisplay surfacelessDisplay() {
    // Asked without a display, this lists what EGL itself can do before one is opened. An EGL that
    // cannot answer returns null, which listHas treats as an empty list.
    const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!GLView::listHas(clientExts, "EGL_MESA_platform_surfaceless")) {
        log("HeadlessGLView: EGL has no surfaceless platform");
        return EGL_NO_DISPLAY;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// The fence entry points, looked up once.
PFNEGLCREATESYNCKHRPROC createSync() {
    static auto f =
        reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
    return f;
}

PFNEGLCLIENTWAITSYNCKHRPROC waitSync() {
    static auto f =
        reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
    return f;
}

PFNEGLDESTROYSYNCKHRPROC destroySync() {
    static auto f =
        reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    return f;
}

}  // namespace

HeadlessGLView* HeadlessGLView::create(int width, int height) {
    auto* view = new HeadlessGLView();
    if (view->init(width, height)) return view;
    delete view;
    return nullptr;
}

bool HeadlessGLView::init(int width, int height) {
    // Lives until init() returns, so the driver opens and the context becomes current under its
    // settings.
    const DriverOpening opening;
    EGLDisplay dpy = surfacelessDisplay();
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        log("HeadlessGLView: cannot open an EGL display");
        return false;
    }
    display_ = dpy;
    if (!listHas(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context") ||
        !eglBindAPI(EGL_OPENGL_ES_API)) {
        log("HeadlessGLView: EGL cannot make a context without a surface");
        return false;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, so the count is tested too.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count == 0) {
        // Surfaceless contexts need no surface type; some drivers list none.
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
        // A null config is still tried below: drivers that allow contexts without a config accept
        // it, and others fail there with a logged error.
        if (!eglChooseConfig(dpy, anyAttribs, &config, 1, &count) || count == 0) config = nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        log("HeadlessGLView: cannot create a GLES2 context (0x%x)", eglGetError());
        return false;
    }
    // Stored before the checks that follow, because makeCurrent() reads it and the destructor
    // frees the context by it if a later step fails.
    context_ = ctx;
    makeCurrent();
    if (eglGetCurrentContext() != ctx) {
        log("HeadlessGLView: cannot make the context current (0x%x)", eglGetError());
        return false;
    }
    // The extension is checked as well as the pointers, since eglGetProcAddress may return a
    // non-null address for a call the driver does not support.
    fences_ = listHas(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_fence_sync") && createSync() &&
              waitSync() && destroySync();
    offerProgramBinaries(entryPoint);
    return createFrame(width, height);
}

HeadlessGLView::~HeadlessGLView() {
    if (context_) {
        makeCurrent();
        // A fence is kept only when fences_ was set, so destroySync() is not null here. The fence
        // and the frame go while the context is current; the context is released before it is
        // destroyed.
        if (lastFrame_) destroySync()(display_, lastFrame_);
        destroyFrame();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    // The display stays initialised: terminating it unloads the driver, and
    // the driver keeps global state for the whole process anyway.
}

void HeadlessGLView::makeCurrent() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

// Frame 1 leaves fence 1 and waits for nothing; frame 2 queues fence 2, then waits for fence 1 and
// destroys it. Queuing before waiting keeps the driver busy while this thread sleeps.
void HeadlessGLView::present() {
    if (!fences_) {
        glFinish();
        return;
    }
    // The new fence flushes this frame; the wait lets the one before finish.
    void* queued = createSync()(display_, EGL_SYNC_FENCE_KHR, nullptr);
    glFlush();
    if (lastFrame_) {
        // The flags are 0 because the present() that made this fence has already flushed it.
        waitSync()(display_, lastFrame_, 0, EGL_FOREVER_KHR);
        destroySync()(display_, lastFrame_);
    }
    lastFrame_ = queued == EGL_NO_SYNC_KHR ? nullptr : queued;
    // Without a new fence the next present() would have nothing to wait on, so this frame is
    // finished now.
    if (!lastFrame_) glFinish();
}

}  // namespace stage
