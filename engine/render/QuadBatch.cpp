/*
 * Appends quads to one array and records which stretches share a state, so call order is kept.
 */
#include "engine/render/QuadBatch.h"

#include <algorithm>

#include "engine/render/GLProgram.h"

namespace stage {

void QuadBatch::add(const State& state, const Quad* quads, size_t count) {
    while (count > 0) {
        if (runs_.empty() || !(runs_.back().state == state) || runs_.back().count == kMaxQuads)
            runs_.push_back({state, quads_.size(), 0});
        Run& run = runs_.back();
        // Adding 20000 quads to an empty batch gives a run of 16383 from 0, then one of 3617 from
        // 16383.
        size_t n = std::min(count, kMaxQuads - run.count);
        quads_.insert(quads_.end(), quads, quads + n);
        run.count += n;
        quads += n;
        count -= n;
    }
}

bool QuadBatch::usesTexture(unsigned texture) const {
    return std::any_of(runs_.begin(), runs_.end(), [texture](const Run& r) {
        // An untextured run may carry a texture name it never draws with.
        return r.state.textured && r.state.texture == texture;
    });
}

bool QuadBatch::usesProgram(unsigned program) const {
    return std::any_of(runs_.begin(), runs_.end(), [program](const Run& r) {
        return r.state.program && r.state.program->getProgram() == program;
    });
}

}  // namespace stage
