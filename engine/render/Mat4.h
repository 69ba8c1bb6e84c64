#pragma once

#include <cstddef>

namespace stage {

// Column-major 4x4 matrix, as GL takes it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Maps x in [left, right], y in [bottom, top] onto clip space -1..1, z kept at 0.
    static Mat4 ortho(float left, float right, float bottom, float top) {
        Mat4 r;
        r.m[0] = 2.0f / (right - left);
        r.m[5] = 2.0f / (top - bottom);
        r.m[10] = -1.0f;
        r.m[12] = -(right + left) / (right - left);
        r.m[13] = -(top + bottom) / (top - bottom);
        return r;
    }
    bool operator==(const Mat4&) const = default;
};

}  // namespace stage
