/*
 * Does the matrix arithmetic for 2D affine transforms. The methods leave the object unchanged and
 * return a new transform. concat applies its argument after this transform, while translate, scale
 * and rotate apply their step before it, in local coordinates.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace stage {

Rect AffineTransform::apply(const Rect& r) const {
    Point p[4] = {apply(Point{r.getMinX(), r.getMinY()}), apply(Point{r.getMaxX(), r.getMinY()}),
                  apply(Point{r.getMinX(), r.getMaxY()}), apply(Point{r.getMaxX(), r.getMaxY()})};
    // All four corners are needed because rotation or skew can make any of them the extreme.
    // Seeding from a real corner keeps 0 out of the bounds.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d,          c * o.a + d * o.c,
            c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // A transform that collapses the plane, such as scale(0, 1), has no inverse and yields
    // identity.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
}

AffineTransform AffineTransform::translate(float x, float y) const {
    // The offset passes through the matrix: with a = 2, translate(5, 0) moves tx by 10.
    return {a, b, c, d, tx + a * x + c * y, ty + b * x + d * y};
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    return {a * sx, b * sx, c * sy, d * sy, tx, ty};
}

AffineTransform AffineTransform::rotate(float radians) const {
    float s = std::sin(radians), co = std::cos(radians);
    return {a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty};
}

}  // namespace stage
