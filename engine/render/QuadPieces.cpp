/*
 * Works out which target pixels an upright textured quad can change and which it paints opaque.
 * split fits one linear map from texels to pixels per axis, then for each band of pixel rows
 * gathers the texel rows sampled there and turns their drawn and opaque columns into a box and a
 * cover. Boxes are rounded outward, since a missed pixel would go undrawn, and covers inward,
 * since a pixel wrongly called covered could lose what lies under it. subtract takes such a cover
 * off another box.
 */
#include "engine/render/QuadPieces.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

using Box = QuadPieces::Box;

// A linear map from texel coordinates to target pixels along one axis.
struct Axis {
    double at0 = 0, perTexel = 1;  // pixel = at0 + texel * perTexel
    double pixel(double texel) const { return at0 + texel * perTexel; }
    // Needs perTexel to be other than zero; split turns away small scales before it calls this.
    double texel(double pixel) const { return (pixel - at0) / perTexel; }
};

double toPixelX(const Mat4& m, const int* vp, const Vertex& v) {
    return vp[0] + (m.m[0] * v.x + m.m[4] * v.y + m.m[12] + 1) * 0.5 * vp[2];
}

double toPixelY(const Mat4& m, const int* vp, const Vertex& v) {
    return vp[1] + (m.m[1] * v.x + m.m[5] * v.y + m.m[13] + 1) * 0.5 * vp[3];
}

Box fromEdges(long x0, long y0, long x1, long y1) {
    Box b;
    b.x = static_cast<int>(x0);
    b.y = static_cast<int>(y0);
    // Edges that have crossed give a size of 0, so boxes that do not meet intersect to an empty
    // box, not a negative one.
    b.w = static_cast<int>(std::max(0L, x1 - x0));
    b.h = static_cast<int>(std::max(0L, y1 - y0));
    return b;
}

// Holds both for a size of 0 from fromEdges and for the -1 of a default Box.
bool empty(const Box& b) {
    return b.w <= 0 || b.h <= 0;
}

// The texel rows a band of pixel rows [p0, p1) samples: bilinear filtering
// reads the row under a pixel's centre and the next, and a row more either
// side allows for rounding.
void sampledRows(const Axis& y, long p0, long p1, int height, int& r0, int& r1) {
    // The centres of the first and last pixel row are mapped back to texels. At one pixel a texel
    // from 0, rows 32 to 63 give 32.5 and 63.5, hence r0 = 31 and r1 = 65. min and max serve
    // pictures drawn upside down.
    const double a = y.texel(p0 + 0.5), b = y.texel(p1 - 0.5);
    r0 = static_cast<int>(std::floor(std::min(a, b) - 0.5)) - 1;
    r1 = static_cast<int>(std::floor(std::max(a, b) - 0.5)) + 2;  // exclusive
    // Bands beyond the picture's edge fall back on its nearest row, and at least one row always
    // remains. `height` must be 1 or more.
    r0 = std::clamp(r0, 0, height - 1);
    r1 = std::clamp(r1, r0 + 1, height);
}

}  // namespace

Box QuadPieces::intersect(const Box& a, const Box& b) {
    const long x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const long x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return fromEdges(x0, y0, x1, y1);
}

Box QuadPieces::around(const Quad& q, const Target& t) {
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        const double x = toPixelX(*t.projection, t.viewport, *v);
        const double y = toPixelY(*t.projection, t.viewport, *v);
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // The low edges are held at -1e6 and the high ones at 1e6 before the conversion to whole
    // numbers, so a quad reaching very far out that way still fits an int. Corners from 10.3 to
    // 20.6 give 9 to 22 before the clip.
    const Box whole = fromEdges(static_cast<long>(std::floor(std::max(x0, -1e6))) - 1,
                                static_cast<long>(std::floor(std::max(y0, -1e6))) - 1,
                                static_cast<long>(std::ceil(std::min(x1, 1e6))) + 1,
                                static_cast<long>(std::ceil(std::min(y1, 1e6))) + 1);
    return intersect(whole, t.clip);
}

// `b` and `c` must not be elements of `out`: the first push_back may move its storage while they
// are still needed for the second box.
void QuadPieces::subtract(const Box& b, const Box& c, std::vector<Box>& out) {
    const Box both = intersect(b, c);
    if (empty(both)) {
        out.push_back(b);
        return;
    }
    const bool rows = c.y <= b.y && c.y + c.h >= b.y + b.h;     // spans b's rows
    const bool columns = c.x <= b.x && c.x + c.w >= b.x + b.w;  // spans b's columns
    if (rows && columns) return;
    if (rows) {
        // If b spans x 0 to 100 and c hides 30 to 60 of the same rows, the boxes 0 to 30 and 60 to
        // 100 remain.
        if (c.x > b.x) out.push_back(fromEdges(b.x, b.y, c.x, b.y + b.h));
        if (c.x + c.w < b.x + b.w) out.push_back(fromEdges(c.x + c.w, b.y, b.x + b.w, b.y + b.h));
        return;
    }
    if (columns) {
        if (c.y > b.y) out.push_back(fromEdges(b.x, b.y, b.x + b.w, c.y));
        if (c.y + c.h < b.y + b.h) out.push_back(fromEdges(b.x, c.y + c.h, b.x + b.w, b.y + b.h));
        return;
    }
    // c hides only a corner, a notch or a hole. The box stays whole, so some hidden pixels are
    // drawn as well, which costs time but not correctness.
    out.push_back(b);
}

// Pieces are appended and the list is not cleared. Each false return comes before the first push,
// so the caller can fall back without removing anything.
bool QuadPieces::split(const Quad& q, const Texture2D& texture, const Target& t, bool opaqueOver,
                       std::vector<Piece>& pieces) {
    const Mat4& m = *t.projection;
    // A projection that turns or shears would make pixel x depend on y as well, and one map per
    // axis could not describe it.
    if (m.m[1] != 0 || m.m[4] != 0) return false;
    if (q.bl.y != q.br.y || q.tl.y != q.tr.y || q.bl.x != q.tl.x || q.br.x != q.tr.x) return false;
    if (q.bl.u != q.tl.u || q.br.u != q.tr.u || q.bl.v != q.br.v || q.tl.v != q.tr.v) return false;
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    if (w <= 0 || h <= 0) return false;
    const double xl = toPixelX(m, t.viewport, q.bl), xr = toPixelX(m, t.viewport, q.br);
    const double yb = toPixelY(m, t.viewport, q.bl), yt = toPixelY(m, t.viewport, q.tl);
    const double ul = q.bl.u * w, ur = q.br.u * w, vb = q.bl.v * h, vt = q.tl.v * h;
    if (ul == ur || vb == vt) return false;
    // Pixels per texel, negative when the picture is mirrored on that axis. The check above for
    // equal texel coordinates keeps the divisors from being zero.
    Axis x{0, (xr - xl) / (ur - ul)}, y{0, (yt - yb) / (vt - vb)};
    if (std::abs(x.perTexel) < 0.5 || std::abs(y.perTexel) < 0.5) return false;
    // Chosen so that the quad's own edge maps onto itself: with xl = 50, ul = 10 and 2 pixels a
    // texel, at0 is 30 and texel 10 lands on 50 again.
    x.at0 = xl - ul * x.perTexel;
    y.at0 = yb - vb * y.perTexel;

    const bool opaque = texture.isOpaque();
    const std::vector<Texture2D::RowSpan>& rows = texture.getRowSpans();
    // The loop below looks rows up by texel row, so a texture with transparency needs exactly one
    // span for each.
    if (!opaque && rows.size() != static_cast<size_t>(h)) return false;
    const Box whole = around(q, t);
    if (empty(whole)) return true;
    // Pixels whose centres lie inside the quad, for the opaque boxes.
    const double qx0 = std::min(xl, xr), qx1 = std::max(xl, xr);
    const double qy0 = std::min(yb, yt), qy1 = std::max(yb, yt);
    // A centre lying exactly on the low edge does not count: an edge at 10.5 gives 11 as the first
    // pixel.
    const long ix0 = static_cast<long>(std::floor(qx0 - 0.5)) + 1;
    const long ix1 = static_cast<long>(std::ceil(qx1 - 0.5)) - 1;  // exclusive
    const long iy0 = static_cast<long>(std::floor(qy0 - 0.5)) + 1;
    const long iy1 = static_cast<long>(std::ceil(qy1 - 0.5)) - 1;
    const Box inside = intersect(fromEdges(ix0, iy0, ix1, iy1), t.clip);

    // Turns a range of texel columns into pixel columns, the second exclusive. With at0 = 30 and 2
    // pixels a texel, texels 0 to 10 give 29 to 51 outward and 30 to 50 otherwise.
    auto columns = [&](double c0, double c1, bool outward) {
        double a = x.pixel(c0), b = x.pixel(c1);
        if (a > b) std::swap(a, b);
        if (outward)
            return std::pair<long, long>(static_cast<long>(std::floor(a)) - 1,
                                         static_cast<long>(std::ceil(b)) + 1);
        // Pixels whose centres map into [c0, c1].
        return std::pair<long, long>(static_cast<long>(std::ceil(a - 0.5)),
                                     static_cast<long>(std::floor(b - 0.5)) + 1);
    };
    // Bands start at multiples of kBand on the target, not at the quad's edge, so pieces of
    // different pictures line up and subtract can cut them. The double remainder keeps this true
    // below zero: y = -5 starts at -32, y = 40 at 32.
    for (long band = whole.y - ((whole.y % kBand) + kBand) % kBand; band < whole.y + whole.h;
         band += kBand) {
        const long p0 = std::max<long>(band, whole.y);
        const long p1 = std::min<long>(band + kBand, whole.y + whole.h);
        int r0 = 0, r1 = 0;
        sampledRows(y, p0, p1, h, r0, r1);
        // Drawn columns are joined over the sampled rows and opaque ones intersected. Rows drawn
        // at 5 to 20 and 8 to 30, opaque at 7 to 18 and 10 to 25, give 5 to 30 drawn and 10 to 18
        // opaque. The drawn range starts reversed, so it stays empty if no row draws.
        int d0 = w, d1 = 0, o0 = 0, o1 = w;
        if (opaque) {
            d0 = 0, d1 = w;
        } else {
            for (int r = r0; r < r1; ++r) {
                const Texture2D::RowSpan& s = rows[static_cast<size_t>(r)];
                if (s.x1 > s.x0) d0 = std::min(d0, s.x0), d1 = std::max(d1, s.x1);
                o0 = std::max(o0, s.o0), o1 = std::min(o1, s.o1);
            }
        }
        if (d1 <= d0) continue;
        Piece piece;
        // Bilinear filtering reaches a texel further, rounding a little more.
        const auto [bx0, bx1] = columns(d0 - 1.0, d1 + 1.0, true);
        piece.box = intersect(fromEdges(bx0, p0, bx1, p1), whole);
        if (empty(piece.box)) continue;
        // Filtering mixes the outermost opaque texels with neighbours that may not be opaque, so
        // one is dropped at each end; a run of two would leave nothing.
        if (opaqueOver && (opaque || o1 - o0 > 2)) {
            const auto [cx0, cx1] =
                opaque ? columns(0, w, false) : columns(o0 + 1.0, o1 - 1.0, false);
            piece.cover = intersect(intersect(fromEdges(cx0, p0, cx1, p1), inside), piece.box);
            // Callers are promised a width of -1 for no cover, while intersect gives 0.
            if (empty(piece.cover)) piece.cover = Box{};
        }
        pieces.push_back(piece);
    }
    return true;
}

}  // namespace stage
