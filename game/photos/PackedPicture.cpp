#include "game/photos/PackedPicture.h"

#include <zlib.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/Image.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

// The picture's texels as its texture holds them, row 0 first: drawn one
// texel a pixel, unflipped, each sample a texel unchanged. Null when GL
// cannot read.
stage::Image* readTexels(stage::Sprite* picture, int w, int h) {
    stage::RenderTexture* canvas = stage::RenderTexture::create(w, h);
    if (!canvas) return nullptr;
    stage::Texture2D* texture = picture->getTexture();
    const stage::Texture2D::Filter filter = texture->getFilter();
    const bool flipX = picture->isFlipX(), flipY = picture->isFlipY();
    texture->setAliasTexParameters();
    picture->setFlipX(false);
    picture->setFlipY(false);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(picture, picture->transformAt({w * 0.5f, h * 0.5f}, 1, 1, {0.5f, 0.5f}));
    canvas->end();
    picture->setFlipX(flipX);
    picture->setFlipY(flipY);
    texture->setFilter(filter);
    // Upright: the image's row 0 is the one drawn at the top, the texture's row 0.
    return canvas->newImage(true);
}

}  // namespace

// The texels deflated off the main thread; the raw copy goes once deflated.
class PackedPicture::Deflating : public stage::WorkerPool::Job {
public:
    Deflating(stage::Image* texels, int w, int h) : texels_(texels), w_(w), h_(h) {}
    ~Deflating() override {
        if (texels_) texels_->release();
    }
    // After finish(): the deflated bytes, empty when deflating failed.
    std::vector<unsigned char> bytes;

protected:
    void run() override {
        uLongf size = compressBound(static_cast<uLong>(texels_->getDataLen()));
        bytes.resize(size);
        const int ok = compress2(bytes.data(), &size, texels_->getData(),
                                 static_cast<uLong>(texels_->getDataLen()), Z_BEST_SPEED);
        texels_->release();
        texels_ = nullptr;
        if (ok != Z_OK) {
            stage::log("PackedPicture: cannot deflate a %dx%d picture", w_, h_);
            bytes.clear();
            return;
        }
        // Exactly as large as the deflated bytes: the bound is the picture's own size.
        bytes.resize(size);
        bytes.shrink_to_fit();
    }

private:
    stage::Image* texels_;
    int w_, h_;
};

// The texels inflated off the main thread, from the finished deflating job.
class PackedPicture::Inflating : public stage::WorkerPool::Job {
public:
    Inflating(std::shared_ptr<const Deflating> packed, size_t texelBytes)
        : packed_(std::move(packed)), texelBytes_(texelBytes) {}
    std::vector<unsigned char> rgba;  // after finish(), when ok
    bool ok = false;

protected:
    void run() override {
        const std::vector<unsigned char>& packed = packed_->bytes;
        rgba.resize(texelBytes_);
        uLongf size = static_cast<uLongf>(rgba.size());
        ok = uncompress(rgba.data(), &size, packed.data(), static_cast<uLong>(packed.size())) ==
                 Z_OK &&
             size == rgba.size();
    }

private:
    std::shared_ptr<const Deflating> packed_;
    size_t texelBytes_;
};

const std::vector<unsigned char>& PackedPicture::bytes() const {
    static const std::vector<unsigned char> none;
    if (!job_) return none;
    job_->finish();
    return job_->bytes;
}

bool PackedPicture::empty() const {
    return bytes().empty();
}

size_t PackedPicture::packedBytes() const {
    return bytes().size();
}

bool PackedPicture::pack(const stage::Sprite* picture) {
    job_.reset();
    ahead_.reset();
    if (!picture || !picture->getTexture()) return false;
    const stage::Size own = picture->getTextureRect().size;
    const int w = static_cast<int>(own.width), h = static_cast<int>(own.height);
    if (w <= 0 || h <= 0 || picture->getRotation() != 0) return false;
    // Only its flips and filter are set aside for the reading, and put back.
    stage::Image* texels = readTexels(const_cast<stage::Sprite*>(picture), w, h);
    if (!texels) return false;
    job_ = std::make_shared<Deflating>(texels, w, h);
    stage::WorkerPool::getInstance()->submit(job_);
    width_ = w;
    height_ = h;
    smooth_ = picture->getTexture()->getFilter() == stage::Texture2D::Filter::Smooth;
    flipX_ = picture->isFlipX();
    flipY_ = picture->isFlipY();
    scaleX_ = picture->getScaleX();
    scaleY_ = picture->getScaleY();
    anchorX_ = picture->getAnchorPoint().x;
    anchorY_ = picture->getAnchorPoint().y;
    x_ = picture->getPosition().x;
    y_ = picture->getPosition().y;
    return true;
}

void PackedPicture::unpackAhead() {
    // Still deflating, it is not waited for here: unpack() inflates in place then.
    if (ahead_ || !job_ || !job_->isDone() || job_->bytes.empty()) return;
    ahead_ = std::make_shared<Inflating>(job_, static_cast<size_t>(width_) * height_ * 4);
    stage::WorkerPool::getInstance()->submit(ahead_);
}

stage::Sprite* PackedPicture::unpack() const {
    if (bytes().empty()) return nullptr;
    // Inflated ahead on the pool, or here and now.
    std::shared_ptr<Inflating> inflating = std::move(ahead_);
    if (!inflating)
        inflating = std::make_shared<Inflating>(job_, static_cast<size_t>(width_) * height_ * 4);
    inflating->finish();
    const std::vector<unsigned char> rgba = std::move(inflating->rgba);
    if (!inflating->ok) {
        stage::log("PackedPicture: cannot inflate a %dx%d picture", width_, height_);
        return nullptr;
    }
    auto* texture = new stage::Texture2D();
    stage::RefPtr<stage::Texture2D> held(texture);
    texture->release();
    if (!texture->initWithData(rgba.data(), width_, height_)) return nullptr;
    if (smooth_)
        texture->setAntiAliasTexParameters();
    else
        texture->setAliasTexParameters();
    stage::Sprite* sprite = stage::Sprite::createWithTexture(texture);
    if (!sprite) return nullptr;
    sprite->setFlipX(flipX_);
    sprite->setFlipY(flipY_);
    sprite->setScale(scaleX_, scaleY_);
    sprite->setAnchorPoint({anchorX_, anchorY_});
    sprite->setPosition(x_, y_);
    return sprite;
}
