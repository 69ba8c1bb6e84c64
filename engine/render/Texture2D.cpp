/*
 * Moves RGBA pixels into a GL texture and keeps their alpha on the CPU beside it. Pixels already
 * in memory go straight through upload; a file's bytes go to a decode job on the worker pool, and
 * a set pending_ marks a texture whose size is known but whose pixels are still to come. The first
 * read that needs them runs finishDecode, which trades the job for uploaded pixels and a mask.
 * Draws queued with this texture are flushed before its pixels, filter or name change, so that
 * they still see the old state.
 */
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/io/LoadWork.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/GLState.h"
#include "engine/render/PictureDecodeJob.h"

namespace stage {

namespace {

// The driver's limit, asked once: it never changes, and with a driver command
// thread every question waits for all the calls queued before it.
GLint maxTextureSide() {
    static GLint side = 0;
    // Asked again for as long as no positive limit has come back, as when no context was current
    // at the first call.
    if (side <= 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

}  // namespace

Texture2D::~Texture2D() {
    dropPending();
    if (!name_) return;
    // Queued draws must reach GL while the name is valid; GL may later give the same number to a
    // new texture.
    glstate::flushDrawsUsingTexture(name_);
    glstate::forgetTexture(name_);
    glDeleteTextures(1, &name_);
}

bool Texture2D::initWithImage(const Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D: no picture to upload");
        return false;
    }
    // A decode left over from an earlier file would otherwise replace these pixels at the next
    // settle().
    dropPending();
    hasAlpha_ = image->hasAlpha();
    bool ok;
    if (image->isPremultipliedAlpha() || !image->hasAlpha()) {
        ok = upload(image->getData(), image->getWidth(), image->getHeight());
    } else {
        std::vector<unsigned char> px(image->getData(), image->getData() + image->getDataLen());
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives 25727 / 255 = 100,
        // and alpha 255 leaves the colour unchanged.
        for (size_t i = 0; i < px.size(); i += 4) {
            unsigned a = px[i + 3];
            for (int k = 0; k < 3; ++k)
                px[i + k] = static_cast<unsigned char>((px[i + k] * a + 127) / 255);
        }
        ok = upload(px.data(), image->getWidth(), image->getHeight());
    }
    // The original pixels serve for the mask, since premultiplying leaves alpha as it was;
    // keepAlpha relies on the size upload has just set.
    if (ok) keepAlpha(image->getData());
    return ok;
}

bool Texture2D::initWithData(const void* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    dropPending();
    hasAlpha_ = true;
    if (!upload(rgba, width, height)) return false;
    if (rgba)
        keepAlpha(static_cast<const unsigned char*>(rgba));
    else
        forgetAlphaMask();
    return true;
}

bool Texture2D::initWithFileBytes(const std::string& path, std::vector<unsigned char> bytes,
                                  int width, int height) {
    // The last chance to refuse: once this returns true, a picture that fails to decode can only
    // turn into a clear one.
    if (width <= 0 || height <= 0 || !fitsGL(width, height)) return false;
    dropPending();
    width_ = width;
    height_ = height;
    hasAlpha_ = true;
    pending_ = std::make_shared<PictureDecodeJob>(path, std::move(bytes));
    WorkerPool::getInstance()->submit(pending_);
    return true;
}

void Texture2D::dropPending() {
    if (pending_) pending_->cancel();
    pending_.reset();
}

int64_t Texture2D::uploadIfDecoded(bool decodeHere) {
    if (!pending_ || !(decodeHere || pending_->isDone())) return 0;
    finishDecode();
    // A failed decode counts too, as a clear picture is uploaded for it, so 0 means that no decode
    // was finished here.
    return static_cast<int64_t>(width_) * height_;
}

void Texture2D::finishDecode() {
    // Emptying pending_ first makes settle() a no-op from here on, while the local pointer keeps
    // the job's image alive through the upload.
    std::shared_ptr<PictureDecodeJob> job = std::move(pending_);
    job->finish();
    if (job->succeeded()) {
        hasAlpha_ = job->getImage().hasAlpha();
        if (upload(job->getImage().getData(), width_, height_)) {
            mask_ = job->takeAlphaMask();
            maskKnown_ = true;
        }
        return;
    }
    // Too late to refuse the texture: it stays, clear, where the picture was meant to be.
    Image::logUndecodable(job->getPath(), job->getFailure());
    const size_t texels = static_cast<size_t>(width_) * height_;
    std::vector<unsigned char> clear(texels * 4, 0);
    hasAlpha_ = true;
    if (upload(clear.data(), width_, height_)) {
        mask_ = AlphaMask::ofPixels(clear.data(), width_, height_);
        maskKnown_ = true;
    }
}

const std::vector<Texture2D::RowSpan>& Texture2D::getRowSpans() const {
    static const std::vector<RowSpan> none;
    settle();
    return maskKnown_ ? mask_.rows() : none;
}

const Texture2D::TexelBox& Texture2D::getDrawnBounds() const {
    settle();
    if (maskKnown_) return mask_.bounds();
    // Filled in at each call, because the size may have changed since the last one.
    whole_ = {0, 0, width_, height_};
    return whole_;
}

void Texture2D::keepAlpha(const unsigned char* rgba) {
    maskKnown_ = true;
    mask_ = AlphaMask::ofPixels(rgba, width_, height_);
}

void Texture2D::setAlphaMask(const std::vector<uint8_t>& alpha) {
    settle();
    // A mask of the wrong size is ignored and the old one stays; an empty one passes, as it stands
    // for opaque.
    if (!alpha.empty() && alpha.size() != static_cast<size_t>(width_) * height_) return;
    mask_ = AlphaMask(alpha, width_, height_);
    maskKnown_ = true;
}

bool Texture2D::fitsGL(int width, int height) const {
    const GLint maxSize = maxTextureSide();
    if (maxSize > 0 && (width > maxSize || height > maxSize)) {
        log("Texture2D: %dx%d exceeds the GL limit of %d", width, height, maxSize);
        return false;
    }
    return true;
}

bool Texture2D::upload(const void* rgba, int width, int height) {
    if (!fitsGL(width, height)) return false;
    // An existing name is kept and its storage redefined, so holders of the name see the new
    // picture.
    if (name_)
        glstate::flushDrawsUsingTexture(name_);
    else
        glGenTextures(1, &name_);
    width_ = width;
    height_ = height;
    glstate::bindTexture2D(name_);
    // Rows are packed, and this setting is shared GL state: left at 8, a row of 3 texels (12
    // bytes) would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    LoadWork::countUpload(static_cast<int64_t>(width) * height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed even for the default filter: GL's own minifying default expects mipmaps, and without
    // them the texture would not sample properly.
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
    settle();
    // A region must fit whole, nothing is clipped: in a texture 64 wide, x = 60 with width 8
    // reaches 68 and the call does nothing.
    if (!name_ || !rgba || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ ||
        y + height > height_)
        return;
    glstate::flushDrawsUsingTexture(name_);
    glstate::bindTexture2D(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (!maskKnown_) return;
    std::vector<uint8_t> alpha = mask_.bytes();
    // An opaque mask has no bytes, so it is written out as 255s before being patched. For a 4-wide
    // region at (2, 3) in a texture 10 wide, the first texel of its second row takes source byte
    // 19 to mask index 42.
    if (alpha.empty()) alpha.assign(static_cast<size_t>(width_) * height_, 255);
    const auto* px = static_cast<const unsigned char*>(rgba);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            alpha[static_cast<size_t>(y + j) * width_ + x + i] = px[(j * width + i) * 4 + 3];
    mask_ = AlphaMask(alpha, width_, height_);
}

}  // namespace stage
