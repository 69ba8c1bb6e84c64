#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/GLState.h"

namespace stage {

Texture2D::~Texture2D() {
    if (!name_) return;
    glstate::flushDrawsUsingTexture(name_);
    glstate::forgetTexture(name_);
    glDeleteTextures(1, &name_);
}

bool Texture2D::initWithImage(const Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D: no picture to upload");
        return false;
    }
    hasAlpha_ = image->hasAlpha();
    if (image->isPremultipliedAlpha() || !image->hasAlpha())
        return upload(image->getData(), image->getWidth(), image->getHeight());
    std::vector<unsigned char> px(image->getData(), image->getData() + image->getDataLen());
    for (size_t i = 0; i < px.size(); i += 4) {
        unsigned a = px[i + 3];
        for (int k = 0; k < 3; ++k)
            px[i + k] = static_cast<unsigned char>((px[i + k] * a + 127) / 255);
    }
    return upload(px.data(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithData(const void* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    hasAlpha_ = true;
    return upload(rgba, width, height);
}

bool Texture2D::upload(const void* rgba, int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (maxSize > 0 && (width > maxSize || height > maxSize)) {
        log("Texture2D: %dx%d exceeds the GL limit of %d", width, height, maxSize);
        return false;
    }
    if (name_)
        glstate::flushDrawsUsingTexture(name_);
    else
        glGenTextures(1, &name_);
    width_ = width;
    height_ = height;
    glstate::bindTexture2D(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setFilter(filter_);
    return true;
}

void Texture2D::setFilter(Filter f) {
    if (!name_) {
        filter_ = f;
        return;
    }
    if (f != filter_) glstate::flushDrawsUsingTexture(name_);
    filter_ = f;
    GLint mode = f == Filter::Smooth ? GL_LINEAR : GL_NEAREST;
    glstate::bindTexture2D(name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
}

void Texture2D::updateRegion(int x, int y, int width, int height, const void* rgba) {
    if (!name_ || !rgba || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ ||
        y + height > height_)
        return;
    glstate::flushDrawsUsingTexture(name_);
    glstate::bindTexture2D(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace stage
