#include "engine/render/QuadBatch.h"

#include <algorithm>

namespace stage {

size_t QuadBatch::add(const State& state, const Quad* quads, size_t count) {
    if (!accepts(state, std::min<size_t>(count, 1))) return 0;
    if (quads_.empty()) state_ = state;
    size_t n = std::min(count, kMaxQuads - quads_.size());
    quads_.insert(quads_.end(), quads, quads + n);
    return n;
}

}  // namespace stage
