#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Quad.h"

namespace stage {

class GLProgram;

// Quads held back to be drawn together, in the order they were drawn: runs of
// consecutive quads that share program, texture and blend function, each up
// to the number one draw can index. All runs lie in one array, so a renderer
// sends their vertices at once and then draws run after run from it.
// Knows nothing of GL.
class QuadBatch {
public:
    // What the quads of a run share. Untextured quads (vertex colours only)
    // draw with no texture bound and ignore `texture`.
    // A box of a target's pixels; width -1: none.
    struct Box {
        int x = 0, y = 0, w = -1, h = -1;
        bool operator==(const Box&) const = default;
    };
    struct State {
        GLProgram* program = nullptr;
        unsigned texture = 0;
        bool textured = true;
        BlendFunc blend;
        // The box of the target's pixels (inside any clip) that the quads are
        // drawn through, when only that part of them shows.
        Box cut = {};
        bool operator==(const State&) const = default;
    };
    // Quads [first, first + count) of the held array.
    struct Run {
        State state;
        size_t first = 0, count = 0;
    };
    // 4 vertices each, numbered by 16-bit indices.
    static constexpr size_t kMaxQuads = 16383;

    QuadBatch() {
        quads_.reserve(1024);
        runs_.reserve(64);
    }

    // Adds quads after those held: they join the last run when they share its
    // state and it has room, and start new runs otherwise.
    void add(const State& state, const Quad* quads, size_t count);

    // Whether a held run draws with this texture, or this GL program.
    bool usesTexture(unsigned texture) const;
    bool usesProgram(unsigned program) const;

    bool empty() const { return quads_.empty(); }
    size_t size() const { return quads_.size(); }
    const Quad* data() const { return quads_.data(); }
    const std::vector<Run>& runs() const { return runs_; }
    void clear() {
        quads_.clear();
        runs_.clear();
    }

private:
    std::vector<Quad> quads_;
    std::vector<Run> runs_;
};

}  // namespace stage
