#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Mat4.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"

namespace stage {

// The OpenGL ES 2.0 renderer: one per process and GL context. Quads are drawn
// in call order (visit order). Consecutive quads that share texture, program
// (whose uniforms stay as they were) and blend function are held back and go
// out together, two triangles each, in one glDrawElements from one vertex
// buffer. Anything else ends the run first: another texture, program or blend,
// a new uniform value, a change to a texture in use, a render target pushed or
// popped, a clip, a clear, a read-back and the end of the frame.
// The process's renderer is made on first use (a GL context must be current);
// ending it drops the programs and cached GL state too (before the context goes).
class GLRenderer : public Renderer, public Singleton<GLRenderer> {
public:
    // The old name, kept while host/ still calls it.
    static GLRenderer* shared() { return getInstance(); }
    ~GLRenderer() override;

    // The framebuffer a frame draws into (0 is the window's own) and its size.
    void setScreenTarget(unsigned framebuffer, int width, int height);
    // A software driver builds a program's machine code for each state it meets,
    // on the first draw that needs it: several milliseconds each. Drawing one
    // invisible quad of each standard kind onto the screen target keeps that
    // out of the frames that follow. Only pictures are prepared at once (a
    // first frame shows little else); the other kinds at the second frame's
    // start, so that they do not delay the first.
    void prepareStandardDrawing();
    // The screen's projection for the frames that follow (see designProjection).
    void setScreenProjection(const Mat4& projection) override { screenProjection_ = projection; }
    void setClearColor(const Color4F& c) { clearColor_ = c; }

    // Projection of the screen: the design canvas scaled by (scaleX, scaleY)
    // frame pixels per unit and centred in the frame, as the resolution policy
    // placed it. With no border the canvas overhangs and the visible part fills the frame.
    static Mat4 designProjection(Size framePixels, Size designSize, float scaleX, float scaleY);
    // Projection of an offscreen target: design (0,0)..(width,height) onto its pixels.
    static Mat4 targetProjection(float width, float height);

    void beginFrame() override;
    void endFrame() override;
    void drawQuad(const Quad& quad, Texture2D* texture, GLProgram* program,
                  BlendFunc blend) override;
    void drawQuads(const Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                   BlendFunc blend) override;
    void drawColorQuad(const Quad& quad, BlendFunc blend) override;
    void pushTarget(unsigned framebuffer, int width, int height, const Mat4& projection) override;
    void popTarget() override;
    void clear(const Color4F& color) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;

    const Mat4& getProjection() const { return current().projection; }
    size_t getTargetDepth() const { return stack_.size(); }

    // Sends the quads held back (nothing when there are none).
    void flush();
    // GL draw calls since the renderer was made, and during the current frame;
    // the draw counters count quads.
    unsigned long getBatchCount() const { return batchCount_; }
    unsigned long getFrameBatchCount() const { return frameBatchCount_; }

private:
    friend class Singleton<GLRenderer>;
    // A scissor box in the target's pixels.
    struct ClipBox {
        int x = 0, y = 0, w = 0, h = 0;
    };
    struct Target {
        unsigned framebuffer = 0;
        int width = 0, height = 0;
        Mat4 projection;
        unsigned long serial = 0;
        std::vector<ClipBox> clips;  // innermost last
    };

    GLRenderer();
    const Target& current() const { return stack_.back(); }
    Target& current() { return stack_.back(); }
    void bind(const Target& t);
    static void applyClip(const Target& t);
    ClipBox toPixels(const Rect& design) const;
    void hold(const QuadBatch::State& state, const Quad* quads, size_t count);
    static void flushHook(unsigned texture, unsigned program);
    GLProgram* standardProgram(RefPtr<GLProgram>& slot, const char* key);
    void prepareDrawing(bool pictures);

    std::vector<Target> stack_;
    unsigned screenFramebuffer_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    Mat4 screenProjection_;
    Color4F clearColor_{0, 0, 0, 1};
    unsigned long serial_ = 0;
    QuadBatch held_;
    bool flushing_ = false;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    RefPtr<GLProgram> textured_, coloured_;
    unsigned long batchCount_ = 0, frameBatchCount_ = 0;
    unsigned long framesBegun_ = 0;
    bool restPrepared_ = true;
};

}  // namespace stage
