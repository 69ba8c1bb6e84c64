#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Mat4.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture2D.h"

namespace stage {

// The geometry behind drawing each pixel about once: how much of a target a
// quad covers, cutting a textured quad down to the part of its texture that
// holds anything, and whether it is an upright rectangle. Knows nothing of GL.
class QuadCoverage {
public:
    // A rectangle of a target's pixels.
    struct PixelBox {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // The quad's area in pixels of a target whose projection maps design
    // units onto `viewport`, cut to `clip` (the target's scissor box, or the
    // viewport itself).
    static double coveredPixels(const Quad& quad, const Mat4& projection, const PixelBox& viewport,
                                const PixelBox& clip);

    // Cuts a quad showing a texture of width x height texels down to where it
    // samples `keep` or the texels beside it (bilinear filtering reaches one
    // texel over): what is left out samples transparent black only. Texture
    // coordinates there stay those the whole quad gives, so nothing drawn
    // changes. Quads the cut cannot follow (texture axes not along the quad's
    // sides, vertex colours that differ) stay whole. False when nothing of
    // the quad samples `keep`.
    static bool cutToTexels(Quad& quad, int width, int height, const Texture2D::TexelBox& keep);

    // The quad's box in design units when its sides are upright (no turn).
    static bool uprightBox(const Quad& quad, Rect& box);
};

}  // namespace stage
