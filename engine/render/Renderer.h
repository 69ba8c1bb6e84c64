#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Quad.h"

namespace stage {

class GLProgram;
class Texture2D;
struct Mat4;

// What the scene graph draws through. Director calls beginFrame/endFrame
// around each visit of the running scene; nodes call the drawing methods from
// their draw(). Vertices are in the current target's design coordinates (the
// node's world transform already applied).
//
// The drawing methods here only count, so a renderer for tests without GL
// derives from this and overrides the two frame calls.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Whoever runs the frame knows where the design canvas lands on the screen
    // and hands that over before beginFrame.
    virtual void setScreenProjection(const Mat4& projection) { (void)projection; }
    // The framebuffer frames are drawn into (0 is a window's own) and its size,
    // handed over by the view that shows them.
    virtual void setScreenTarget(unsigned framebuffer, int width, int height) {
        (void)framebuffer, (void)width, (void)height;
    }
    // Work worth doing before the first frame (a GL driver's program builds).
    virtual void prepareStandardDrawing() {}
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    // One textured quad as a triangle strip, one count on the draw counter.
    // A null program means the standard position-texture-colour program.
    virtual void drawQuad(const Quad&, Texture2D*, GLProgram*, BlendFunc) { countDraw(); }
    // Many quads alike at once (a particle system's): as many drawQuad calls.
    virtual void drawQuads(const Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                           BlendFunc blend) {
        for (size_t i = 0; i < count; ++i) drawQuad(quads[i], texture, program, blend);
    }
    // One untextured quad (vertex colours only), one count on the draw counter.
    virtual void drawColorQuad(const Quad&, BlendFunc) { countDraw(); }

    // Redirects drawing to a framebuffer of width x height pixels whose
    // projection maps design coordinates onto it; popTarget restores the one before.
    virtual void pushTarget(unsigned framebuffer, int width, int height, const Mat4& projection) {
        (void)framebuffer, (void)width, (void)height, (void)projection;
    }
    virtual void popTarget() {}
    // Limits drawing to a rectangle of the current target (design units), inside
    // any clip already in force there; popClip restores the one before. Clips
    // belong to their target: a render pass made from inside a clipped view
    // draws (and clears) its own texture whole.
    virtual void pushClip(const Rect& rect) { (void)rect; }
    virtual void popClip() {}
    // Clears the current target.
    virtual void clear(const Color4F& color) { (void)color; }

    // Quads drawn since the renderer was made, and during the current frame.
    unsigned long getDrawCount() const { return drawCount_; }
    unsigned long getFrameDrawCount() const { return frameDrawCount_; }

protected:
    void countDraw(unsigned long quads = 1) {
        drawCount_ += quads;
        frameDrawCount_ += quads;
    }
    void uncountDraw(unsigned long quads) {
        drawCount_ -= quads;
        frameDrawCount_ -= quads;
    }
    void resetFrameDrawCount() { frameDrawCount_ = 0; }

private:
    unsigned long drawCount_ = 0;
    unsigned long frameDrawCount_ = 0;
};

}  // namespace stage
