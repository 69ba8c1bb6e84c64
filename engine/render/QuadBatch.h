#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Quad.h"

namespace stage {

class GLProgram;

// Quads held back to be drawn together: a run of consecutive quads that share
// program, texture and blend function, up to the number one draw can index.
// Knows nothing of GL; the renderer sends what it holds.
class QuadBatch {
public:
    // What the quads of a run share. Untextured quads (vertex colours only)
    // draw with no texture bound and ignore `texture`.
    struct State {
        GLProgram* program = nullptr;
        unsigned texture = 0;
        bool textured = true;
        BlendFunc blend;
        bool operator==(const State&) const = default;
    };
    // 4 vertices each, numbered by 16-bit indices.
    static constexpr size_t kMaxQuads = 16383;

    QuadBatch() { quads_.reserve(1024); }

    // Whether `count` more quads drawn with `state` can join the run held;
    // when not, the run is to be sent first. An empty batch takes anything.
    bool accepts(const State& state, size_t count) const {
        return quads_.empty() || (state == state_ && quads_.size() + count <= kMaxQuads);
    }
    // Adds quads the batch accepts; returns how many it took (fewer than
    // `count` only when the run is full).
    size_t add(const State& state, const Quad* quads, size_t count);

    bool empty() const { return quads_.empty(); }
    size_t size() const { return quads_.size(); }
    const Quad* data() const { return quads_.data(); }
    const State& state() const { return state_; }
    void clear() { quads_.clear(); }

private:
    State state_;
    std::vector<Quad> quads_;
};

}  // namespace stage
