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
    if (side <= 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return side;
}

}  // namespace

Texture2D::~Texture2D() {
    dropPending();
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
    dropPending();
    hasAlpha_ = image->hasAlpha();
    bool ok;
    if (image->isPremultipliedAlpha() || !image->hasAlpha()) {
        ok = upload(image->getData(), image->getWidth(), image->getHeight());
    } else {
        std::vector<unsigned char> px(image->getData(), image->getData() + image->getDataLen());
        for (size_t i = 0; i < px.size(); i += 4) {
            unsigned a = px[i + 3];
            for (int k = 0; k < 3; ++k)
                px[i + k] = static_cast<unsigned char>((px[i + k] * a + 127) / 255);
        }
        ok = upload(px.data(), image->getWidth(), image->getHeight());
    }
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
    return static_cast<int64_t>(width_) * height_;
}

void Texture2D::finishDecode() {
    std::shared_ptr<PictureDecodeJob> job = std::move(pending_);
    job->finish();
    if (job->succeeded()) {
        hasAlpha_ = job->getImage().hasAlpha();
        if (upload(job->getImage().getData(), width_, height_)) {
            mask_ = job->takeAlphaMask();
            maskKnown_ = true;
            bounds_ = job->getDrawnBounds();
            rows_ = job->takeRowSpans();
            boundsKnown_ = true;
        }
        return;
    }
    // Too late to refuse the texture: it stays, clear, where the picture was meant to be.
    Image::logUndecodable(job->getPath(), job->getFailure());
    const size_t texels = static_cast<size_t>(width_) * height_;
    std::vector<unsigned char> clear(texels * 4, 0);
    hasAlpha_ = true;
    if (upload(clear.data(), width_, height_)) {
        mask_.assign(texels, 0);
        maskKnown_ = true;
        boundsKnown_ = false;
    }
}

std::vector<uint8_t> Texture2D::alphaMaskOf(const unsigned char* rgba, int width, int height) {
    const size_t n = static_cast<size_t>(width) * height;
    std::vector<uint8_t> mask(n);
    bool opaque = true;
    for (size_t i = 0; i < n; ++i) opaque &= (mask[i] = rgba[i * 4 + 3]) == 255;
    if (opaque) mask = {};  // an opaque picture needs no copy
    return mask;
}

Texture2D::TexelBox Texture2D::boundsOf(const std::vector<uint8_t>& mask, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (mask.empty()) return {0, 0, width, height};
    TexelBox b{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = mask.data() + static_cast<size_t>(y) * width;
        int x = 0;
        while (x < width && row[x] == 0) ++x;
        if (x == width) continue;
        int last = width - 1;
        while (row[last] == 0) --last;
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, last + 1);
        if (b.y1 == 0) b.y0 = y;
        b.y1 = y + 1;
    }
    return b.empty() ? TexelBox{} : b;
}

std::vector<Texture2D::RowSpan> Texture2D::rowSpansOf(const std::vector<uint8_t>& mask, int width,
                                                      int height) {
    std::vector<RowSpan> rows;
    if (mask.empty() || width <= 0 || height <= 0) return rows;
    rows.resize(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = mask.data() + static_cast<size_t>(y) * width;
        RowSpan& r = rows[static_cast<size_t>(y)];
        int run = -1;
        for (int x = 0; x <= width; ++x) {
            const uint8_t a = x < width ? row[x] : 0;
            if (a != 0) {
                if (r.x1 <= r.x0) r.x0 = x;
                r.x1 = x + 1;
            }
            if (a == 255 && run < 0) run = x;
            if (a != 255 && run >= 0) {
                if (x - run > r.o1 - r.o0) r.o0 = run, r.o1 = x;
                run = -1;
            }
        }
    }
    return rows;
}

const std::vector<Texture2D::RowSpan>& Texture2D::getRowSpans() const {
    getDrawnBounds();
    return rows_;
}

const Texture2D::TexelBox& Texture2D::getDrawnBounds() const {
    settle();
    if (!maskKnown_) {
        bounds_ = {0, 0, width_, height_};
        rows_.clear();
        boundsKnown_ = false;
        return bounds_;
    }
    if (!boundsKnown_) {
        bounds_ = boundsOf(mask_, width_, height_);
        rows_ = rowSpansOf(mask_, width_, height_);
        boundsKnown_ = true;
    }
    return bounds_;
}

void Texture2D::keepAlpha(const unsigned char* rgba) {
    maskKnown_ = true;
    mask_ = alphaMaskOf(rgba, width_, height_);
    boundsKnown_ = false;
}

void Texture2D::setAlphaMask(std::vector<uint8_t> alpha) {
    settle();
    if (!alpha.empty() && alpha.size() != static_cast<size_t>(width_) * height_) return;
    mask_ = std::move(alpha);
    maskKnown_ = true;
    boundsKnown_ = false;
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
    if (name_)
        glstate::flushDrawsUsingTexture(name_);
    else
        glGenTextures(1, &name_);
    width_ = width;
    height_ = height;
    glstate::bindTexture2D(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    LoadWork::countUpload(static_cast<int64_t>(width) * height);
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
    settle();
    if (!name_ || !rgba || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > width_ ||
        y + height > height_)
        return;
    glstate::flushDrawsUsingTexture(name_);
    glstate::bindTexture2D(name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (!maskKnown_) return;
    boundsKnown_ = false;
    if (mask_.empty()) mask_.assign(static_cast<size_t>(width_) * height_, 255);
    const auto* px = static_cast<const unsigned char*>(rgba);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            mask_[static_cast<size_t>(y + j) * width_ + x + i] = px[(j * width + i) * 4 + 3];
}

}  // namespace stage
