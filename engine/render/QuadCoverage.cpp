/*
 * Measures and trims quads on the CPU, keeping nothing between calls. coveredPixels projects the
 * corners to pixels, clips the polygon against the four sides of a box in turn and takes the area
 * of what is left. cutToTexels treats the two texture axes separately: cutSpan turns the kept
 * texels into fractions of a side, and at() reads positions at those fractions. uprightBox
 * compares floats exactly, so a corner off by the smallest step fails it.
 */
#include "engine/render/QuadCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace stage {

namespace {

struct P {
    double x, y;
};

// Sutherland-Hodgman against one edge: keeps the side where `inside` holds.
template <class Inside, class Cross>
int clipEdge(const P* in, int n, P* out, Inside inside, Cross cross) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const P& a = in[i];
        const P& b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out[m++] = a;
        // A crossing is worked out only when the two ends lie on opposite sides of the edge, so
        // they differ in that coordinate and atX and atY do not divide by zero.
        if (ia != ib) out[m++] = cross(a, b);
    }
    return m;
}

P atX(const P& a, const P& b, double x) {
    return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

P atY(const P& a, const P& b, double y) {
    return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

// Where along one side of the quad (0 at its start, 1 at its end) the texel
// coordinate runs from `a` to `b` once cut to [lo, hi] of kept texels; the
// texture coordinate `t` of each end stays as it was when that end is kept.
struct Span {
    float s0 = 0, s1 = 1;
    float t0 = 0, t1 = 0;
    bool cut = false;
};

// Returns false when no part of the side samples [lo, hi]; the span is then of no use. A side
// whose ends share one texel coordinate cannot be cut: it is kept whole if that coordinate lies
// strictly inside the range.
bool cutSpan(float tStart, float tEnd, int texels, float lo, float hi, Span& span) {
    const float a = tStart * texels, b = tEnd * texels;
    span.t0 = tStart;
    span.t1 = tEnd;
    const float first = std::min(a, b), last = std::max(a, b);
    if (hi <= first || lo >= last || a == b) return a != b ? false : lo < a && a < hi;
    const float keepFirst = std::max(first, lo), keepLast = std::min(last, hi);
    // A mirrored side runs from high texels to low, so its start takes the high limit. With 100
    // texels, t from 1 to 0 and a range of 19 to 61, newA is 61 and newB 19, giving s0 = 0.39 and
    // s1 = 0.81.
    const float newA = a <= b ? keepFirst : keepLast, newB = a <= b ? keepLast : keepFirst;
    if (newA != a) {
        span.s0 = (newA - a) / (b - a);
        span.t0 = newA / static_cast<float>(texels);
        span.cut = true;
    }
    if (newB != b) {
        span.s1 = (newB - a) / (b - a);
        span.t1 = newB / static_cast<float>(texels);
        span.cut = true;
    }
    return true;
}

// Ends at exactly 0 or 1 return the corner values untouched instead of interpolating, so sides
// that were not cut keep their exact positions. Colour, u and v are simply those of bl; the caller
// has checked that the colours agree and sets u and v itself.
Vertex at(const Quad& q, float s, float t) {
    auto mix = [s, t](float bl, float br, float tl, float tr) {
        if (t == 0) return s == 0 ? bl : s == 1 ? br : bl + (br - bl) * s;
        if (t == 1) return s == 0 ? tl : s == 1 ? tr : tl + (tr - tl) * s;
        const float bottom = s == 0 ? bl : s == 1 ? br : bl + (br - bl) * s;
        const float top = s == 0 ? tl : s == 1 ? tr : tl + (tr - tl) * s;
        return bottom + (top - bottom) * t;
    };
    Vertex v = q.bl;
    v.x = mix(q.bl.x, q.br.x, q.tl.x, q.tr.x);
    v.y = mix(q.bl.y, q.br.y, q.tl.y, q.tr.y);
    v.z = mix(q.bl.z, q.br.z, q.tl.z, q.tr.z);
    return v;
}

}  // namespace

double QuadCoverage::coveredPixels(const Quad& q, const Mat4& m, const PixelBox& vp,
                                   const PixelBox& clip) {
    const double vw = vp.x1 - vp.x0, vh = vp.y1 - vp.y0;
    auto toPixel = [&](const Vertex& v) {
        // Only x and y go through the matrix, with no division by w, so the projection must be a
        // flat one. The results run from -1 to 1 across the viewport.
        const double cx = m.m[0] * v.x + m.m[4] * v.y + m.m[12];
        const double cy = m.m[1] * v.x + m.m[5] * v.y + m.m[13];
        return P{vp.x0 + (cx + 1) * 0.5 * vw, vp.y0 + (cy + 1) * 0.5 * vh};
    };
    // Four corners, cut by four edges: at most eight points.
    std::array<P, 8> a{toPixel(q.bl), toPixel(q.br), toPixel(q.tr), toPixel(q.tl)};
    std::array<P, 8> b{};
    const double x0 = std::max<double>(clip.x0, vp.x0), x1 = std::min<double>(clip.x1, vp.x1);
    const double y0 = std::max<double>(clip.y0, vp.y0), y1 = std::min<double>(clip.y1, vp.y1);
    if (x1 <= x0 || y1 <= y0) return 0;
    // The passes read one array and write the other. Their even number leaves the final polygon in
    // `a`, which the area sum reads; adding or dropping a pass would change that.
    int n = 4;
    n = clipEdge(
        a.data(), n, b.data(), [&](const P& p) { return p.x >= x0; },
        [&](const P& p, const P& r) { return atX(p, r, x0); });
    n = clipEdge(
        b.data(), n, a.data(), [&](const P& p) { return p.x <= x1; },
        [&](const P& p, const P& r) { return atX(p, r, x1); });
    n = clipEdge(
        a.data(), n, b.data(), [&](const P& p) { return p.y >= y0; },
        [&](const P& p, const P& r) { return atY(p, r, y0); });
    n = clipEdge(
        b.data(), n, a.data(), [&](const P& p) { return p.y <= y1; },
        [&](const P& p, const P& r) { return atY(p, r, y1); });
    double twice = 0;
    // The shoelace formula gives twice the area, with a sign that depends on the winding, hence
    // the abs for mirrored quads. With no points left the sum stays 0.
    for (int i = 0; i < n; ++i) {
        const P& p = a[i];
        const P& r = a[(i + 1) % n];
        twice += p.x * r.y - r.x * p.y;
    }
    return std::abs(twice) * 0.5;
}

bool QuadCoverage::cutToTexels(Quad& q, int width, int height, const Texture2D::TexelBox& keep) {
    if (width <= 0 || height <= 0) return true;
    const Color4B c = q.bl.color;
    // Returning true with the quad untouched is the fallback whenever a cut cannot be worked out.
    // These tests come before the one for an empty `keep`, so such a quad is kept even then.
    if (!(q.br.color == c && q.tl.color == c && q.tr.color == c)) return true;
    // s runs bl -> br along u, t runs bl -> tl along v.
    if (q.bl.u != q.tl.u || q.br.u != q.tr.u || q.bl.v != q.br.v || q.tl.v != q.tr.v) return true;
    if (keep.empty()) return false;
    Span s, t;
    // Texels 20 to 60 are widened to 19 to 61 here. A limit that falls outside the quad's own
    // range, such as -1, does no harm, because cutSpan keeps to the nearer of the two.
    if (!cutSpan(q.bl.u, q.br.u, width, static_cast<float>(keep.x0 - 1),
                 static_cast<float>(keep.x1 + 1), s) ||
        !cutSpan(q.bl.v, q.tl.v, height, static_cast<float>(keep.y0 - 1),
                 static_cast<float>(keep.y1 + 1), t))
        return false;
    if (!s.cut && !t.cut) return true;
    // The corners are overwritten one by one while each new one is mixed from all four old ones,
    // so they must be read from a copy.
    const Quad whole = q;
    q.bl = at(whole, s.s0, t.s0);
    q.br = at(whole, s.s1, t.s0);
    q.tl = at(whole, s.s0, t.s1);
    q.tr = at(whole, s.s1, t.s1);
    q.bl.u = q.tl.u = s.t0;
    q.br.u = q.tr.u = s.t1;
    q.bl.v = q.br.v = t.t0;
    q.tl.v = q.tr.v = t.t1;
    return true;
}

bool QuadCoverage::uprightBox(const Quad& q, Rect& box) {
    if (q.bl.y != q.br.y || q.tl.y != q.tr.y || q.bl.x != q.tl.x || q.br.x != q.tr.x) return false;
    // Mirrored quads have their left and right or top and bottom swapped; min and max keep the
    // width and height from going negative.
    const float x0 = std::min(q.bl.x, q.br.x), x1 = std::max(q.bl.x, q.br.x);
    const float y0 = std::min(q.bl.y, q.tl.y), y1 = std::max(q.bl.y, q.tl.y);
    box = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

}  // namespace stage
