#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "engine/render/CoverIndex.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Mat4.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/QuadPieces.h"
#include "engine/render/Renderer.h"

namespace stage {

// The OpenGL ES 2.0 renderer: one per process and GL context. Quads are drawn
// in call order (visit order) and held back until something needs them on the
// target: a render target pushed or popped, a clip, a clear, a read-back, a
// change to a texture or program they use (new pixels, a new uniform value),
// or the end of the frame. Then all their vertices go out in one upload, and
// each run of consecutive quads that share texture, program and blend function
// is one glDrawElements, two triangles a quad.
// The process's renderer is made on first use (a GL context must be current);
// ending it drops the programs and cached GL state too (before the context goes).
class GLRenderer : public Renderer, public Singleton<GLRenderer> {
public:
    ~GLRenderer() override;

    // The framebuffer a frame draws into (0 is the window's own) and its size.
    void setScreenTarget(unsigned framebuffer, int width, int height) override;
    // A software driver builds a program's machine code for each state it meets,
    // on the first draw that needs it: several milliseconds each. Drawing one
    // invisible quad of each standard kind onto the screen target keeps that
    // out of the frames that follow. Only pictures are prepared at once (a
    // first frame shows little else); the other kinds at the start of the
    // second frame begun after this, so that they do not delay the first.
    void prepareStandardDrawing() override;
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

    // Drawing each pixel about once (on by default): a textured quad is cut
    // down to the part of its picture that holds anything, left out when it
    // would change no pixel (a clear picture, a clear tint), drawn without
    // blending when it is opaque, and left out when an opaque upright quad
    // drawn after it in the same batch hides it whole. Only quads whose
    // program tells what it makes of the texture (GLProgram::Output) and
    // whose blend keeps the destination under a clear source are touched;
    // every pixel comes out as drawing them whole would leave it.
    void setSavesFill(bool on) { savesFill_ = on; }
    bool savesFill() const { return savesFill_; }
    // The pixels the quads sent so far cover (each quad's area on its target,
    // cut to the target and its clip), on the screen and on other targets.
    // Counted only while switched on (it costs a little per quad).
    void setCountsCoverage(bool on) { countsCoverage_ = on; }
    double getScreenCoverage() const { return screenCoverage_; }
    double getOffscreenCoverage() const { return offscreenCoverage_; }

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
    // A target of unknown size gets `knownViewport` when given (what it had
    // when last bound), else the viewport the driver has.
    void bind(const Target& t, const int* knownViewport = nullptr);
    static void applyClip(const Target& t);
    ClipBox toPixels(const Rect& design) const;
    void hold(const QuadBatch::State& state, const Quad* quads, size_t count);
    bool saveFill(const Quad& quad, Texture2D* texture, const GLProgram& program, BlendFunc& blend,
                  bool mayCut, QuadBatch::Box& cut) const;
    bool holdInPieces(const Quad& quad, Texture2D* texture, GLProgram& program, BlendFunc blend);
    QuadPieces::Target pixelTarget() const;
    void cutHidden();
    static bool worthCutting(const QuadBatch::Box& box, const std::vector<QuadBatch::Box>& parts);
    void countCoverage();
    void send(const QuadBatch::Run& run);
    static void flushHook(unsigned texture, unsigned program);
    GLProgram* standardProgram(RefPtr<GLProgram>& slot, const char* key);
    void prepareDrawing(bool pictures);

    std::vector<Target> stack_;
    unsigned screenFramebuffer_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    Mat4 screenProjection_;
    Color4F clearColor_{0, 0, 0, 1};
    unsigned long serial_ = 0;
    int viewport_[4] = {0, 0, 0, 0};  // as the bound target set it
    QuadBatch held_;
    // The boxes held quads paint opaque, by quad, in the order they were held.
    struct Cover {
        size_t quad;
        QuadBatch::Box box;
    };
    std::vector<Cover> heldCovers_;
    std::vector<QuadPieces::Piece> pieces_;
    CoverIndex covers_;
    std::vector<QuadBatch::Box> visible_;
    bool flushing_ = false;
    unsigned vertexBuffer_ = 0, indexBuffer_ = 0;
    RefPtr<GLProgram> textured_, coloured_;
    unsigned long batchCount_ = 0, frameBatchCount_ = 0;
    int framesUntilRest_ = 0;  // frames to begin before the rest is prepared
    bool savesFill_ = true;
    bool countsCoverage_ = false;
    bool scissorCut_ = false;  // a run's own scissor box is in force
    double screenCoverage_ = 0, offscreenCoverage_ = 0;
};

}  // namespace stage
