#pragma once

#include <GLES2/gl2.h>

#include "engine/base/Color.h"

namespace stage {

// One vertex as the standard programs read it: three position floats, four
// normalised colour bytes, two texture-coordinate floats.
struct Vertex {
    float x = 0, y = 0, z = 0;
    Color4B color;
    float u = 0, v = 0;
};

// Four corners in triangle-strip order.
struct Quad {
    Vertex bl, br, tl, tr;
};

// GL blend factors (GL_ONE, GL_SRC_ALPHA, ...) for source and destination.
struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;

    // Textures hold premultiplied alpha, so this is the ordinary "over".
    static constexpr BlendFunc premultiplied() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc straightAlpha() { return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {GL_SRC_ALPHA, GL_ONE}; }
    static constexpr BlendFunc disabled() { return {GL_ONE, GL_ZERO}; }
};

}  // namespace stage
