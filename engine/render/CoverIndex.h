#pragma once

#include <vector>

#include "engine/render/QuadBatch.h"

namespace stage {

// The boxes of a target's pixels that quads drawn later paint opaque, kept by
// the bands of pixel rows they lie in (QuadPieces::kBand), so that a box of any
// height can be cut band by band: a picture's opaque middle, split into bands,
// then cuts a large picture drawn whole under it (a full-screen background)
// as well as the bands of pictures split like it. Knows nothing of GL.
class CoverIndex {
public:
    using Box = QuadBatch::Box;

    void clear();
    // A box painted opaque by a quad drawn after every box asked about since.
    void add(const Box& cover);
    bool empty() const { return count_ == 0; }

    // What of `box` no cover hides, as boxes (none: all of it is hidden).
    // Band by band, a cover cuts a part whose rows it spans (or whose columns),
    // where one or two boxes are left; the parts of neighbouring bands with the
    // same columns are joined again, so a box nothing hides comes back whole.
    void visiblePart(const Box& box, std::vector<Box>& out) const;

private:
    static int bandOf(int y);
    std::vector<std::vector<Box>> bands_;  // by band, from `firstBand_`
    int firstBand_ = 0;
    size_t count_ = 0;
    mutable std::vector<Box> parts_, next_;
};

}  // namespace stage
