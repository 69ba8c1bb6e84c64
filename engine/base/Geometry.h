/*
 * Small float value types for points, sizes and axis-aligned rectangles. A Rect is stored as an
 * origin and a size, and its tests and unions work on the min and max edges derived from them.
 * Nothing normalises a negative size, so those edges are in order only when width and height are
 * not negative.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace stage {

struct Point {
    float x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}

    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(Point o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(Point o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly; use fuzzyEquals for computed coordinates that may differ by rounding.
    constexpr bool operator==(const Point&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Point o) const { return (*this - o).length(); }
    float dot(Point o) const { return x * o.x + y * o.y; }
    bool fuzzyEquals(Point o, float eps) const {
        // Each axis is checked separately, so the tolerance is a square: with eps 1, points (0, 0)
        // and (1, 1) match though they lie about 1.41 apart.
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }
    Point center() const { return {getMidX(), getMidY()}; }

    // Edges count as inside.
    bool containsPoint(Point p) const {
        // With a negative width or height no point can pass, since the max edge lies below the min
        // edge.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Two rectangles miss each other when one ends before the other begins on either axis. The
        // strict comparisons make touching edges count: spans 0..10 and 10..20 intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The result also covers any gap between the two: {0, 0, 10, 10} with {20, 0, 5, 5} gives {0,
    // 0, 25, 10}. An empty rectangle still counts by its position, so a default Rect pulls the
    // union to the origin.
    Rect unionWithRect(const Rect& r) const {
        float x0 = std::min(getMinX(), r.getMinX()), y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX()), y1 = std::max(getMaxY(), r.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace stage
