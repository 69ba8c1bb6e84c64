/*
 * Makes an off-screen drawing target from a framebuffer object and a texture, and copies its
 * pixels back into an Image. init succeeds at most once per object and must come before
 * readPixels, which fails without a framebuffer. Both put back the framebuffer binding they found.
 */
#include "engine/render/FrameBuffer.h"

#include <GLES2/gl2.h>

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/GLState.h"
#include "engine/render/Texture2D.h"

namespace stage {

FrameBuffer::~FrameBuffer() {
    if (!fbo_) return;
    // Draws still held back may be meant for this framebuffer, so they go out before it is
    // deleted.
    glstate::flushDraws();
    glDeleteFramebuffers(1, &fbo_);
}

bool FrameBuffer::init(int width, int height) {
    if (fbo_ || width <= 0 || height <= 0) return false;
    auto* tex = new Texture2D();
    texture_ = RefPtr<Texture2D>(tex);
    tex->release();
    if (!tex->initWithData(nullptr, width, height)) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->getName(), 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // The texture was given no pixel data, so its first contents are set to transparent black
        // here.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("FrameBuffer: %dx%d incomplete (0x%x)", width, height, status);
        glDeleteFramebuffers(1, &fbo_);
        // Back to 0, so the destructor does not delete the name again.
        fbo_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool FrameBuffer::readPixels(Image& into, int x, int y, int width, int height) const {
    if (!fbo_ || width <= 0 || height <= 0) return false;
    glstate::flushDraws();  // what is held back belongs in the picture
    std::vector<unsigned char> px(static_cast<size_t>(width) * height * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // px has rows exactly width * 4 bytes apart. Under an alignment of 8, a 3-pixel row of 12
    // bytes would take 16 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return into.initWithRawData(std::move(px), width, height, true);
}

Image* FrameBuffer::readPixels(int x, int y, int width, int height) const {
    auto* img = new Image();
    if (!readPixels(*img, x, y, width, height)) {
        img->release();
        return nullptr;
    }
    img->autorelease();
    return img;
}

}  // namespace stage
