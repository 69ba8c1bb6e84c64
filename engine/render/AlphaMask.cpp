/*
 * Packs a texture's alpha into row spans, one opaque run per row and the few bytes outside it, and
 * unpacks it again. Both ways in, a plain alpha array or RGBA pixels, go through build, which
 * fills the rows, the kept bytes and the bounds together. An empty row list is the sign for a
 * fully opaque mask, and every reader tests it before touching a row.
 */
#include "engine/render/AlphaMask.h"

#include <algorithm>
#include <cstring>

namespace stage {

AlphaMask::AlphaMask(const std::vector<uint8_t>& alpha, int width, int height) {
    width_ = width;
    height_ = height;
    if (width <= 0 || height <= 0) return;
    // A size that does not match counts as opaque too, so build never reads past the array.
    if (alpha.empty() || alpha.size() != static_cast<size_t>(width) * height) {
        bounds_ = {0, 0, width, height};
        return;
    }
    build(alpha.data(), 1, width, height);
}

AlphaMask AlphaMask::ofPixels(const unsigned char* rgba, int width, int height) {
    AlphaMask mask;
    mask.width_ = width;
    mask.height_ = height;
    if (width > 0 && height > 0) {
        mask.bounds_ = {0, 0, width, height};
        // Alpha is the fourth byte of each pixel: start at offset 3 and step by 4.
        mask.build(rgba + 3, 4, width, height);
    }
    return mask;
}

void AlphaMask::build(const uint8_t* alpha, size_t step, int width, int height) {
    const size_t w = static_cast<size_t>(width);
    rows_.assign(static_cast<size_t>(height), {});
    rowStart_.assign(static_cast<size_t>(height), 0);
    kept_.clear();
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = alpha + static_cast<size_t>(y) * w * step;
        TexelRowSpan& r = rows_[static_cast<size_t>(y)];
        int run = -1;
        // Runs one column past the end, where alpha counts as 0, so that an opaque run touching
        // the right edge is closed as well. For alphas 0, 128, 255, 255, 64, 0 the span is [1, 5),
        // the run [2, 4), and the kept bytes are 128 and 64.
        for (int x = 0; x <= width; ++x) {
            const uint8_t a = x < width ? row[static_cast<size_t>(x) * step] : 0;
            if (a != 0) {
                if (r.x1 <= r.x0) r.x0 = x;
                r.x1 = x + 1;
            }
            if (a == 255 && run < 0) run = x;
            if (a != 255 && run >= 0) {
                // Strictly longer, so the first of equally long runs stays.
                if (x - run > r.o1 - r.o0) r.o0 = run, r.o1 = x;
                run = -1;
            }
        }
        opaque &= r.x0 == 0 && r.x1 == width && r.o0 == 0 && r.o1 == width;
        rowStart_[static_cast<size_t>(y)] = static_cast<uint32_t>(kept_.size());
        auto keep = [&](int from, int to) {
            for (int x = from; x < to; ++x) kept_.push_back(row[static_cast<size_t>(x) * step]);
        };
        if (r.o1 > r.o0) {
            keep(r.x0, r.o0);
            keep(r.o1, r.x1);
        } else {
            keep(r.x0, r.x1);
        }
    }
    if (opaque) {
        // Every texel opaque: nothing to keep.
        *this = AlphaMask();
        width_ = width;
        height_ = height;
        bounds_ = {0, 0, width, height};
        return;
    }
    // Starts inside out so that the first row with any alpha sets every edge. y1 is at least 1
    // after such a row, so 0 means none was seen yet; a wholly clear picture leaves the box
    // inverted, and it is stored as the zero box.
    TexelBox b{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const TexelRowSpan& r = rows_[static_cast<size_t>(y)];
        if (r.x1 <= r.x0) continue;
        b.x0 = std::min(b.x0, r.x0);
        b.x1 = std::max(b.x1, r.x1);
        if (b.y1 == 0) b.y0 = y;
        b.y1 = y + 1;
    }
    bounds_ = b.empty() ? TexelBox{} : b;
    kept_.shrink_to_fit();
}

void AlphaMask::expandRow(int y, uint8_t* out) const {
    if (rows_.empty()) {
        std::memset(out, 255, static_cast<size_t>(width_));
        return;
    }
    const TexelRowSpan& r = rows_[static_cast<size_t>(y)];
    std::memset(out, 0, static_cast<size_t>(width_));
    if (r.x1 <= r.x0) return;
    const uint8_t* kept = kept_.data() + rowStart_[static_cast<size_t>(y)];
    if (r.o1 <= r.o0) {
        std::memcpy(out + r.x0, kept, static_cast<size_t>(r.x1 - r.x0));
        return;
    }
    std::memcpy(out + r.x0, kept, static_cast<size_t>(r.o0 - r.x0));
    std::memset(out + r.o0, 255, static_cast<size_t>(r.o1 - r.o0));
    // The bytes right of the run follow directly on those left of it, o0 - x0 of them.
    std::memcpy(out + r.o1, kept + (r.o0 - r.x0), static_cast<size_t>(r.x1 - r.o1));
}

std::vector<uint8_t> AlphaMask::bytes() const {
    std::vector<uint8_t> out;
    if (rows_.empty()) return out;
    out.resize(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) expandRow(y, out.data() + static_cast<size_t>(y) * width_);
    return out;
}

size_t AlphaMask::heapBytes() const {
    // Counts capacity rather than size, as that is what is allocated.
    return rows_.capacity() * sizeof(TexelRowSpan) + rowStart_.capacity() * sizeof(uint32_t) +
           kept_.capacity();
}

}  // namespace stage
