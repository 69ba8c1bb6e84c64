#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/AlphaMask.h"

namespace stage {

class Image;
class PictureDecodeJob;

// A GL texture holding RGBA8 pixels with premultiplied alpha. Row 0 of the
// uploaded picture is the texture's t = 0 row: sprites map the top of their
// rectangle there, so pictures appear upright. Sizes need not be powers of two
// (edges clamp, no mipmaps).
//
// A texture made from a picture file's bytes knows its size at once and decodes
// on the worker pool; everything that needs its pixels or its GL object
// (getName, hasAlpha, the alpha mask, updateRegion) first waits for that
// decode, or runs it when no worker has, and uploads. Rows that turn out
// undecodable log one line then and leave a transparent texture of the size.
class Texture2D : public Ref {
public:
    enum class Filter { Smooth, PixelExact };
    using TexelBox = stage::TexelBox;
    using RowSpan = stage::TexelRowSpan;

    Texture2D() = default;
    ~Texture2D() override;

    // Uploads the image, premultiplying a copy of its pixels when the image
    // is not premultiplied already.
    bool initWithImage(const Image* image);
    // Raw RGBA rows, premultiplied; null data makes a transparent texture.
    bool initWithData(const void* rgba, int width, int height);
    // A PNG or JPEG file's bytes whose header gave the size; the rows decode
    // later (above). False, with a log line, for a size beyond the GL limit.
    bool initWithFileBytes(const std::string& path, std::vector<unsigned char> bytes, int width,
                           int height);
    // Whether the pixels are uploaded (false while a file still decodes).
    bool isLoaded() const { return !pending_; }
    // Uploads the pixels if their decode has finished, without waiting for
    // one still running (or, with `decodeHere`, decoding them on this thread
    // when no worker has started); the texels uploaded (0 when nothing was).
    int64_t uploadIfDecoded(bool decodeHere = false);

    unsigned getName() const {
        settle();
        return name_;
    }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // In design units (one unit per pixel).
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    bool hasPremultipliedAlpha() const { return true; }
    // Whether the source picture had an alpha channel.
    bool hasAlpha() const {
        settle();
        return hasAlpha_;
    }

    // Smooth: linear filtering (pictures drawn scaled or rotated). Pixel-exact:
    // nearest filtering, every sample is one texel unchanged.
    void setFilter(Filter f);
    Filter getFilter() const { return filter_; }
    void setAntiAliasTexParameters() { setFilter(Filter::Smooth); }
    void setAliasTexParameters() { setFilter(Filter::PixelExact); }

    // Replaces a region's pixels (premultiplied RGBA rows).
    void updateRegion(int x, int y, int width, int height, const void* rgba);

    // The texels' alpha, kept from the last upload from memory so that hit
    // tests can answer without reading the GPU back. Unknown once the GPU has
    // drawn into the texture (a render target forgets it when drawing
    // begins); whoever learns it again may set it (width x height bytes, rows
    // as uploaded; empty means opaque).
    bool hasAlphaMask() const {
        settle();
        return maskKnown_;
    }
    // Requires hasAlphaMask(); x and y clamp to the texture, as sampling does.
    uint8_t maskAlpha(int x, int y) const {
        settle();
        if (mask_.isOpaque()) return 255;
        x = x < 0 ? 0 : x >= width_ ? width_ - 1 : x;
        y = y < 0 ? 0 : y >= height_ ? height_ - 1 : y;
        return mask_.at(x, y);
    }
    // The mask as it is kept (rows can be read out of it one at a time).
    const AlphaMask& getAlphaMask() const {
        settle();
        return mask_;
    }
    // The mask's bytes, row by row; empty when opaque (or unknown).
    std::vector<uint8_t> getAlphaMaskBytes() const { return getAlphaMask().bytes(); }
    void setAlphaMask(const std::vector<uint8_t>& alpha);
    void forgetAlphaMask() {
        settle();
        maskKnown_ = false;
        mask_ = AlphaMask();
    }
    // What the mask holds in memory.
    size_t alphaMaskBytes() const { return mask_.heapBytes(); }

    // What the renderer may leave out: the box around every texel whose alpha
    // is above 0 (empty when none is), and whether every texel is opaque.
    // Both answer only from a known alpha mask; without one, the whole
    // texture may be drawn and none of it is known opaque.
    bool knowsDrawnBounds() const { return hasAlphaMask(); }
    const TexelBox& getDrawnBounds() const;
    bool isOpaque() const { return hasAlphaMask() && mask_.isOpaque(); }
    // Row by row (rows as uploaded); empty while the mask is unknown or the
    // texture opaque.
    const std::vector<RowSpan>& getRowSpans() const;

private:
    // Reads of a texture still decoding are const to their callers; the
    // texture becomes what it already claims to be, so the state it fills in
    // is not logically part of what const protects.
    void settle() const {
        if (pending_) const_cast<Texture2D*>(this)->finishDecode();
    }
    void finishDecode();
    void dropPending();
    void keepAlpha(const unsigned char* rgba);
    bool fitsGL(int width, int height) const;

    bool upload(const void* rgba, int width, int height);

    unsigned name_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = true;
    Filter filter_ = Filter::Smooth;
    bool maskKnown_ = false;
    AlphaMask mask_;
    // The drawn bounds while the mask is unknown: the whole texture.
    mutable TexelBox whole_;
    std::shared_ptr<PictureDecodeJob> pending_;
};

}  // namespace stage
