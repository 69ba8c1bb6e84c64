#pragma once

#include "engine/base/Geometry.h"

namespace stage {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size applyToSize(Size s) const {
        return {a * s.width + c * s.height, b * s.width + d * s.height};
    }
    // Axis-aligned bounds of the transformed rectangle.
    Rect apply(const Rect& r) const;

    // this followed by other: (other ∘ this).
    AffineTransform concat(const AffineTransform& other) const;
    AffineTransform invert() const;
    AffineTransform translate(float x, float y) const;
    AffineTransform scale(float sx, float sy) const;
    AffineTransform rotate(float radians) const;
    bool operator==(const AffineTransform&) const = default;
};

}  // namespace stage
