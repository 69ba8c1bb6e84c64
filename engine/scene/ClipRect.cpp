/*
 * Keeps a stack of scissor boxes in target pixels and hands the innermost one to GL. A push
 * converts the rectangle through the current projection and viewport and narrows it to the box
 * below; a pop puts the stored box back. Pushes and pops must therefore pair up on the same
 * target.
 */
#include "engine/scene/ClipRect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/GLRenderer.h"

namespace stage {

namespace {

struct PixelBox {
    GLint x = 0, y = 0, w = 0, h = 0;
};

// Clips in force, innermost last; only the GL renderer clips.
std::vector<PixelBox>& clips() {
    static std::vector<PixelBox> stack;
    return stack;
}

// The design rectangle in pixels of the current target: through the
// renderer's projection onto the viewport it has bound.
PixelBox toPixels(const GLRenderer& gl, const Rect& r) {
    const Mat4& p = gl.getProjection();
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    // Uses only the projection's scale and offset, so it must not rotate or skew. With a 960-unit
    // width over a 1920-pixel viewport at 0, x = 240 gives (0.5 - 1 + 1) * 0.5 * 1920 = 480.
    auto px = [&](float x) { return vp[0] + (p.m[0] * x + p.m[12] + 1) * 0.5f * vp[2]; };
    auto py = [&](float y) { return vp[1] + (p.m[5] * y + p.m[13] + 1) * 0.5f * vp[3]; };
    float x0 = px(r.getMinX()), x1 = px(r.getMaxX());
    float y0 = py(r.getMinY()), y1 = py(r.getMaxY());
    PixelBox b;
    // Edges are rounded rather than the width, so rectangles sharing an edge neither overlap nor
    // leave a gap: 10.4 to 20.6 becomes 10 to 21, width 11. Taking min and max allows for a
    // flipped axis.
    b.x = static_cast<GLint>(std::floor(std::min(x0, x1) + 0.5f));
    b.y = static_cast<GLint>(std::floor(std::min(y0, y1) + 0.5f));
    b.w = std::max(0, static_cast<GLint>(std::floor(std::max(x0, x1) + 0.5f)) - b.x);
    b.h = std::max(0, static_cast<GLint>(std::floor(std::max(y0, y1) + 0.5f)) - b.y);
    return b;
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    GLint x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    GLint x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Boxes that do not meet get zero size, which hides everything; a negative size would be a GL
    // error.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void apply() {
    if (clips().empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelBox& b = clips().back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(b.x, b.y, b.w, b.h);
}

}  // namespace

void pushClipRect(Renderer& r, const Rect& rect) {
    auto* gl = dynamic_cast<GLRenderer*>(&r);
    if (!gl) return;
    PixelBox b = toPixels(*gl, rect);
    // The top box already lies inside all those beneath it, so one intersection is enough.
    if (!clips().empty()) b = intersect(clips().back(), b);
    clips().push_back(b);
    apply();
}

void popClipRect(Renderer& r) {
    if (!dynamic_cast<GLRenderer*>(&r) || clips().empty()) return;
    clips().pop_back();
    apply();
}

}  // namespace stage
