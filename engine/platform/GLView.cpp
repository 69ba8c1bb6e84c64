/*
 * Holds what views share whatever opens their context: the environment a Mesa driver starts under,
 * the offscreen frame, and the ties between a context and the engine's caches. A view opens its
 * driver inside a DriverOpening, makes its context current, then calls offerProgramBinaries and
 * createFrame. drawThrough aims a renderer at that frame, and readFrame copies it out.
 * destroyFrame undoes all this and needs the same context still current.
 */
#include "engine/platform/GLView.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <cstring>

#include "engine/io/Image.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ProgramBinaryStore.h"
#include "engine/render/TextureCache.h"

namespace stage {

GLView::GLView() = default;

GLView::~GLView() = default;

namespace {
bool gAskedForThread = false;  // mesa_glthread is the engine's, not the user's
}  // namespace

// With nested openings the inner one finds MESA_DEBUG already set and leaves quieted_ false, so
// only the outer one removes it.
GLView::DriverOpening::DriverOpening() {
    if (std::getenv("mesa_glthread") && !gAskedForThread) return;
    setenv("mesa_glthread", "true", 0);
    gAskedForThread = true;
    if (std::getenv("MESA_DEBUG")) return;
    setenv("MESA_DEBUG", "silent", 0);
    quieted_ = true;
}

GLView::DriverOpening::~DriverOpening() {
    if (quieted_) unsetenv("MESA_DEBUG");
}

// Matches whole names only. Looking for EGL_KHR_fence_sync in "EGL_KHR_fence_sync2
// EGL_KHR_fence_sync", the first hit is followed by a 2 and refused; the search steps on 18
// characters and accepts the second, which ends the list.
bool GLView::listHas(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

void GLView::offerProgramBinaries(void* (*lookup)(const char* name)) {
    ProgramBinaryStore::GetBinaryCall get = nullptr;
    ProgramBinaryStore::LoadBinaryCall load = nullptr;
    GLint formats = 0;
    if (listHas(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                "GL_OES_get_program_binary"))
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    if (formats > 0) {
        get = reinterpret_cast<ProgramBinaryStore::GetBinaryCall>(lookup("glGetProgramBinaryOES"));
        load = reinterpret_cast<ProgramBinaryStore::LoadBinaryCall>(lookup("glProgramBinaryOES"));
    }
    // Saving and loading go together, so one missing call drops both. The null pair is still
    // handed over, replacing calls set for an earlier context.
    if (!get || !load) get = nullptr, load = nullptr;
    ProgramBinaryStore::getInstance()->setCalls(get, load);
}

bool GLView::createFrame(int width, int height) {
    auto fb = std::make_unique<FrameBuffer>();
    // The members change only once this succeeds; a failure keeps the former frame and its size.
    if (!fb->init(width, height)) return false;
    frame_ = std::move(fb);
    frameSize_ = Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

void GLView::drawThrough(Renderer& renderer) {
    if (!frame_) return;
    renderer.setScreenTarget(frame_->getName(), frame_->getWidth(), frame_->getHeight());
    renderer.prepareStandardDrawing();
}

void GLView::destroyFrame() {
    frame_.reset();
    // The calls belong to this context's driver.
    if (ProgramBinaryStore::hasInstance())
        ProgramBinaryStore::getInstance()->setCalls(nullptr, nullptr);
    // Cached textures name objects of this context; none may outlive it.
    TextureCache::destroyInstance();
    GLRenderer::destroyInstance();
}

Image* GLView::readFrame() const {
    if (!frame_) return nullptr;
    Image* img = frame_->readPixels(0, 0, frame_->getWidth(), frame_->getHeight());
    if (!img) return nullptr;
    img->flipVertically();
    unsigned char* p = img->getData();
    // The frame's alpha is left over from blending; bytes 3, 7, 11 and so on become opaque, as a
    // window shows them.
    for (size_t i = 3; i < img->getDataLen(); i += 4) p[i] = 255;
    img->setPremultipliedAlpha(false);
    img->setHasAlpha(false);
    return img;
}

}  // namespace stage
