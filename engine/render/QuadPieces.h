#pragma once

#include <vector>

#include "engine/render/Mat4.h"
#include "engine/render/Quad.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Texture2D.h"

namespace stage {

// Splits a picture's quad into the boxes of target pixels that it can change,
// and finds the boxes it paints opaque whatever lies under them, so that the
// renderer draws the quad through those boxes only (a scissor each) and can
// leave out what later opaque pixels hide. Boxes follow bands of 32 pixel rows
// of the target (half the software GPU's tiles), shared by every picture, so
// that the opaque part of one picture cuts whole pieces off the pictures
// under it. Knows nothing of GL.
class QuadPieces {
public:
    using Box = QuadBatch::Box;
    static constexpr int kBand = 32;

    // One piece: the box the quad is drawn through, and inside it the box it
    // paints opaque (w -1: none).
    struct Piece {
        Box box;
        Box cover;
    };

    // Where a quad lands on a target: `projection` onto `viewport` (x, y, w,
    // h), drawing limited to `clip`.
    struct Target {
        const Mat4* projection;
        const int* viewport;
        Box clip;
    };

    // The pieces of a quad showing a texture of known alpha. False (nothing
    // added) when the quad is not upright with the texture's axes along its
    // sides, shows it at under half a pixel a texel, or has vertex colours that
    // differ: the caller then draws it otherwise. `opaqueOver` says that the
    // quad replaces what lies under an opaque texel (full tint, an "over"
    // blend). A piece list may come back empty: nothing of the quad shows.
    static bool split(const Quad& quad, const Texture2D& texture, const Target& target,
                      bool opaqueOver, std::vector<Piece>& pieces);

    // The box of target pixels the quad can touch (outward, a pixel to spare), in the clip.
    static Box around(const Quad& quad, const Target& target);

    // `box` less the parts `cover` hides, when what is left is one or two
    // boxes; otherwise `box` as it is. Appends the result to `out`.
    static void subtract(const Box& box, const Box& cover, std::vector<Box>& out);

    static Box intersect(const Box& a, const Box& b);
};

}  // namespace stage
