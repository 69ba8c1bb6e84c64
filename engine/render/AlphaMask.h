#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

// Texels [x0, x1) x [y0, y1), rows counted as uploaded (row 0 at t = 0).
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const TexelBox&) const = default;
};

// One row of texels: the columns [x0, x1) from its first to its last texel
// above alpha 0 (x1 <= x0: none), and its longest run of opaque ones [o0, o1).
struct TexelRowSpan {
    int x0 = 0, x1 = 0, o0 = 0, o1 = 0;
    bool operator==(const TexelRowSpan&) const = default;
};

// The alpha of a texture's texels, for hit tests and for what the renderer
// may leave out. A picture is mostly clear around its shape and opaque inside
// it, so a row keeps its span and its longest opaque run, and the alpha of
// only the texels outside that run: a tenth or so of a byte a texel, and
// every answer exactly the byte it was made from.
class AlphaMask {
public:
    // An opaque mask of no size.
    AlphaMask() = default;
    // From width x height bytes of alpha, rows as uploaded; empty bytes mean
    // every texel is opaque.
    AlphaMask(const std::vector<uint8_t>& alpha, int width, int height);
    // From the alpha channel of width x height RGBA pixels.
    static AlphaMask ofPixels(const unsigned char* rgba, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isOpaque() const { return rows_.empty(); }
    // 0 <= x < width, 0 <= y < height.
    uint8_t at(int x, int y) const {
        if (rows_.empty()) return 255;
        const TexelRowSpan& r = rows_[static_cast<size_t>(y)];
        if (x < r.x0 || x >= r.x1) return 0;
        if (x >= r.o0 && x < r.o1) return 255;
        const uint8_t* kept = kept_.data() + rowStart_[static_cast<size_t>(y)];
        if (r.o1 <= r.o0 || x < r.o0) return kept[x - r.x0];
        return kept[r.o0 - r.x0 + x - r.o1];
    }
    // Row y's width bytes of alpha into `out`.
    void expandRow(int y, uint8_t* out) const;
    // Every texel's alpha, row by row; empty when opaque.
    std::vector<uint8_t> bytes() const;

    // The box around every texel above 0 (empty when none is).
    const TexelBox& bounds() const { return bounds_; }
    // Row by row; empty when opaque.
    const std::vector<TexelRowSpan>& rows() const { return rows_; }
    // What the mask holds in memory.
    size_t heapBytes() const;

private:
    void build(const uint8_t* alpha, size_t step, int width, int height);

    int width_ = 0;
    int height_ = 0;
    TexelBox bounds_;
    std::vector<TexelRowSpan> rows_;
    // Where each row's kept alpha starts in kept_: its texels left of the
    // opaque run, then those right of it.
    std::vector<uint32_t> rowStart_;
    std::vector<uint8_t> kept_;
};

}  // namespace stage
