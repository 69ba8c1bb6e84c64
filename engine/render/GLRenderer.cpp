#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLState.h"
#include "engine/render/QuadCoverage.h"
#include "engine/render/QuadPieces.h"
#include "engine/render/Texture2D.h"

namespace stage {

static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "held quads are read as one vertex array");

GLRenderer::GLRenderer() {
    glstate::invalidate();
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    stack_.push_back(Target{});
    glGetIntegerv(GL_VIEWPORT, viewport_);
    // Quad q is vertices 4q..4q+3 (bl, br, tl, tr), drawn as the triangles a
    // strip of the four makes, in the same vertex order: (bl, br, tl), (tl, br, tr).
    std::vector<GLushort> indices;
    indices.reserve(QuadBatch::kMaxQuads * 6);
    for (size_t q = 0; q < QuadBatch::kMaxQuads; ++q)
        for (size_t k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<GLushort>(q * 4 + k));
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glstate::setFlushHook(&GLRenderer::flushHook);
}

GLRenderer::~GLRenderer() {
    // Held quads are dropped: the context may already be on its way out.
    held_.clear();
    glstate::setFlushHook(nullptr);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    GLProgramCache::destroyInstance();
    glstate::invalidate();
}

void GLRenderer::flushHook(unsigned texture, unsigned program) {
    if (!hasInstance()) return;
    GLRenderer* r = getInstance();
    if (r->held_.empty() || r->flushing_) return;
    if (texture && !r->held_.usesTexture(texture)) return;
    if (program && !r->held_.usesProgram(program)) return;
    r->flush();
}

// Kept for the renderer's life, so that a cache purge cannot pull a program
// out from under quads held back with it.
GLProgram* GLRenderer::standardProgram(RefPtr<GLProgram>& slot, const char* key) {
    if (!slot) slot = RefPtr<GLProgram>(GLProgramCache::getInstance()->getProgram(key));
    return slot.get();
}

Mat4 GLRenderer::designProjection(Size frame, Size design, float scaleX, float scaleY) {
    if (scaleX <= 0) scaleX = design.width > 0 ? frame.width / design.width : 1;
    if (scaleY <= 0) scaleY = design.height > 0 ? frame.height / design.height : 1;
    float left = -(frame.width - design.width * scaleX) * 0.5f / scaleX;
    float bottom = -(frame.height - design.height * scaleY) * 0.5f / scaleY;
    return Mat4::ortho(left, left + frame.width / scaleX, bottom, bottom + frame.height / scaleY);
}

Mat4 GLRenderer::targetProjection(float width, float height) {
    return Mat4::ortho(0, width, 0, height);
}

void GLRenderer::setScreenTarget(unsigned framebuffer, int width, int height) {
    screenFramebuffer_ = framebuffer;
    screenWidth_ = width;
    screenHeight_ = height;
}

void GLRenderer::prepareStandardDrawing() {
    prepareDrawing(true);
    framesUntilRest_ = 2;
}

// Pictures: smooth filtering, premultiplied "over". The rest: pixel-exact
// pictures and plain coloured quads.
void GLRenderer::prepareDrawing(bool pictures) {
    if (screenWidth_ <= 0 || screenHeight_ <= 0) return;
    const float w = static_cast<float>(screenWidth_), h = static_cast<float>(screenHeight_);
    const int outsideViewport[4] = {viewport_[0], viewport_[1], viewport_[2], viewport_[3]};
    pushTarget(screenFramebuffer_, screenWidth_, screenHeight_, targetProjection(w, h));
    // Transparent black, premultiplied over: every pixel stays as it was.
    const Color4B none{0, 0, 0, 0};
    const Quad q{
        {0, 0, 0, none, 0, 1}, {3, 0, 0, none, 1, 1}, {0, 3, 0, none, 0, 0}, {3, 3, 0, none, 1, 0}};
    const unsigned char clear[4 * 9] = {};
    Texture2D texture;  // odd-sized, as most pictures are
    texture.setFilter(pictures ? Texture2D::Filter::Smooth : Texture2D::Filter::PixelExact);
    // Drawn as asked: the fill saving would leave these clear quads out.
    const bool saving = savesFill_;
    savesFill_ = false;
    if (texture.initWithData(clear, 3, 3)) {
        drawQuad(q, &texture, nullptr, BlendFunc::premultiplied());
        // Opaque pictures are drawn without blending, another state. It
        // writes clear pixels where it lands, which the frame's clear covers:
        // this runs before any frame, or in a frame's start before it clears.
        if (pictures) {
            flush();
            drawQuad(q, &texture, nullptr, BlendFunc::disabled());
        }
    }
    flush();
    if (!pictures) drawColorQuad(q, BlendFunc::premultiplied());
    flush();
    // Back to the target outside as it was, without asking the driver for
    // its viewport: an answer waits for the driver's command thread, and
    // with no question it builds the code for these draws while this thread
    // goes on, from the flush below.
    if (stack_.size() > 1) stack_.pop_back();
    bind(current(), outsideViewport);
    glFlush();
    savesFill_ = saving;
}

void GLRenderer::beginFrame() {
    flush();
    if (framesUntilRest_ > 0 && --framesUntilRest_ == 0) prepareDrawing(false);
    resetFrameDrawCount();
    frameBatchCount_ = 0;
    stack_.clear();
    stack_.push_back(
        Target{screenFramebuffer_, screenWidth_, screenHeight_, screenProjection_, ++serial_, {}});
    bind(current());
    clear(clearColor_);
}

void GLRenderer::endFrame() {
    flush();
    // Targets and clips pushed and never popped by a faulty draw are dropped here.
    stack_.resize(1);
    current().clips.clear();
    bind(current());
    // Hands the frame to the driver now. A driver with a command thread of its
    // own then works on it while this thread goes on; otherwise whoever waits
    // for the frame (a fence, a swap) would have that thread do the work.
    glFlush();
}

void GLRenderer::bind(const Target& t, const int* knownViewport) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    if (t.width > 0 && t.height > 0) {
        glViewport(0, 0, t.width, t.height);
        viewport_[0] = viewport_[1] = 0;
        viewport_[2] = t.width;
        viewport_[3] = t.height;
    } else if (knownViewport) {
        std::copy(knownViewport, knownViewport + 4, viewport_);
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    } else {
        // A target of unknown size keeps the viewport it finds, asked once
        // here rather than at every clip: asking waits for the driver.
        glGetIntegerv(GL_VIEWPORT, viewport_);
    }
    applyClip(t);
}

void GLRenderer::applyClip(const Target& t) {
    if (t.clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const ClipBox& b = t.clips.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(b.x, b.y, b.w, b.h);
}

// The design rectangle in pixels of the current target: through its
// projection onto the viewport it has bound.
GLRenderer::ClipBox GLRenderer::toPixels(const Rect& r) const {
    const Mat4& p = current().projection;
    const int* vp = viewport_;
    auto px = [&](float x) { return vp[0] + (p.m[0] * x + p.m[12] + 1) * 0.5f * vp[2]; };
    auto py = [&](float y) { return vp[1] + (p.m[5] * y + p.m[13] + 1) * 0.5f * vp[3]; };
    auto round = [](float v) { return static_cast<int>(std::floor(v + 0.5f)); };
    float x0 = px(r.getMinX()), x1 = px(r.getMaxX());
    float y0 = py(r.getMinY()), y1 = py(r.getMaxY());
    ClipBox b;
    b.x = round(std::min(x0, x1));
    b.y = round(std::min(y0, y1));
    b.w = std::max(0, round(std::max(x0, x1)) - b.x);
    b.h = std::max(0, round(std::max(y0, y1)) - b.y);
    return b;
}

void GLRenderer::pushClip(const Rect& rect) {
    flush();
    ClipBox b = toPixels(rect);
    Target& t = current();
    if (!t.clips.empty()) {
        const ClipBox& o = t.clips.back();
        int x0 = std::max(o.x, b.x), y0 = std::max(o.y, b.y);
        int x1 = std::min(o.x + o.w, b.x + b.w), y1 = std::min(o.y + o.h, b.y + b.h);
        b = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    t.clips.push_back(b);
    applyClip(t);
}

void GLRenderer::popClip() {
    Target& t = current();
    if (t.clips.empty()) return;
    flush();
    t.clips.pop_back();
    applyClip(t);
}

void GLRenderer::pushTarget(unsigned framebuffer, int width, int height, const Mat4& projection) {
    flush();
    stack_.push_back(Target{framebuffer, width, height, projection, ++serial_, {}});
    bind(current());
}

void GLRenderer::popTarget() {
    flush();
    if (stack_.size() > 1) stack_.pop_back();
    bind(current());
}

void GLRenderer::clear(const Color4F& c) {
    flush();
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::drawQuad(const Quad& quad, Texture2D* texture, GLProgram* program,
                          BlendFunc blend) {
    drawQuads(&quad, 1, texture, program, blend);
}

void GLRenderer::drawQuads(const Quad* quads, size_t count, Texture2D* texture, GLProgram* program,
                           BlendFunc blend) {
    if (!program) program = standardProgram(textured_, GLProgramCache::kPositionTextureColor);
    if (!program || !program->isLinked() || count == 0) return;
    const unsigned name = texture ? texture->getName() : 0;
    if (!savesFill_ || !texture || program->getOutput() == GLProgram::Output::Unknown) {
        hold({program, name, true, blend}, quads, count);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        BlendFunc b = blend;
        QuadBatch::Box cut;
        // Many quads at once are particles: small, and one draw for all of them.
        if (count == 1 && holdInPieces(quads[i], texture, *program, b)) continue;
        if (saveFill(quads[i], texture, *program, b, count == 1, cut))
            hold({program, name, true, b, cut}, &quads[i], 1);
        else
            countDraw(1);
    }
}

namespace {

// Whether a source of transparent black leaves the destination as it is.
bool keepsUnderClear(BlendFunc b) {
    return b.dst == GL_ONE || b.dst == GL_ONE_MINUS_SRC_ALPHA || b.dst == GL_ONE_MINUS_SRC_COLOR;
}

bool allClear(const Quad& q) {
    const Color4B none{};
    return q.bl.color == none && q.br.color == none && q.tl.color == none && q.tr.color == none;
}

bool opaqueTint(const Quad& q) {
    return q.bl.color.a == 255 && q.br.color.a == 255 && q.tl.color.a == 255 && q.tr.color.a == 255;
}

}  // namespace

// False when the quad would change no pixel. Otherwise it may come back cut
// down to its picture's drawn part, or with blending off where a source of
// alpha 1 replaces the destination anyway.
bool GLRenderer::saveFill(const Quad& q, Texture2D* texture, const GLProgram& program,
                          BlendFunc& blend, bool mayCut, QuadBatch::Box& cut) const {
    if (!keepsUnderClear(blend)) return true;
    const bool tinted = program.getOutput() == GLProgram::Output::TextureTimesColor;
    if (tinted && allClear(q)) return false;
    if (!texture->knowsDrawnBounds()) return true;
    if (texture->isOpaque()) {
        const bool over =
            blend == BlendFunc::premultiplied() || blend == BlendFunc::straightAlpha();
        if (over && (!tinted || opaqueTint(q))) blend = BlendFunc::disabled();
        return true;
    }
    const Texture2D::TexelBox& b = texture->getDrawnBounds();
    if (b.empty()) return false;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (b.x0 <= 0 && b.y0 <= 0 && b.x1 >= w && b.y1 >= h) return true;
    // The quad is drawn whole, through a scissor box around its drawn part:
    // cut vertices would interpolate texture coordinates with other rounding
    // and move a sample across a texel now and then, where the box changes
    // only which pixels are shaded.
    Quad drawn = q;
    if (!QuadCoverage::cutToTexels(drawn, w, h, b)) return false;
    if (!mayCut) return true;
    const QuadBatch::Box box = QuadPieces::around(drawn, pixelTarget());
    const QuadBatch::Box whole = QuadPieces::around(q, pixelTarget());
    // Each box is a draw of its own: worth it where it spares a tile or more
    // (the software GPU shades in tiles of 64 x 64).
    constexpr long kWorthIt = 64 * 64;
    if (static_cast<long>(whole.w) * whole.h - static_cast<long>(box.w) * box.h >= kWorthIt)
        cut = box;
    return true;
}

// The current target as the fill saving sees it: projection, viewport, clip.
QuadPieces::Target GLRenderer::pixelTarget() const {
    const Target& t = current();
    QuadBatch::Box clip{viewport_[0], viewport_[1], viewport_[2], viewport_[3]};
    if (!t.clips.empty()) {
        const ClipBox& c = t.clips.back();
        clip = {c.x, c.y, c.w, c.h};
    }
    return {&t.projection, viewport_, clip};
}

// A picture drawn through the boxes of pixels it can change, each box with
// the opaque part that hides what lies under it. False: not a quad to split.
bool GLRenderer::holdInPieces(const Quad& q, Texture2D* texture, GLProgram& program,
                              BlendFunc blend) {
    if (!keepsUnderClear(blend) || !texture->knowsDrawnBounds()) return false;
    const bool tinted = program.getOutput() == GLProgram::Output::TextureTimesColor;
    if (tinted && allClear(q)) return false;
    const bool over = blend == BlendFunc::premultiplied() || blend == BlendFunc::straightAlpha();
    const bool opaqueOver = over && (!tinted || opaqueTint(q));
    pieces_.clear();
    if (!QuadPieces::split(q, *texture, pixelTarget(), opaqueOver, pieces_)) return false;
    if (texture->isOpaque() && opaqueOver) blend = BlendFunc::disabled();
    const unsigned name = texture->getName();
    if (pieces_.empty()) {
        countDraw(1);
        return true;
    }
    // Each box is a draw of its own: worth it where the boxes spare a tile or
    // more (the software GPU shades in tiles of 64 x 64). Otherwise the quad
    // goes whole, in its run, and only its opaque boxes count.
    constexpr long kWorthIt = 64 * 64;
    const QuadBatch::Box whole = QuadPieces::around(q, pixelTarget());
    long area = 0;
    for (const QuadPieces::Piece& p : pieces_) area += static_cast<long>(p.box.w) * p.box.h;
    const bool cut = static_cast<long>(whole.w) * whole.h - area >= kWorthIt;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        if (cut || i == 0) {
            hold({&program, name, true, blend, cut ? pieces_[i].box : QuadBatch::Box{}}, &q, 1);
            if (i > 0) uncountDraw(1);  // one quad, however many boxes
        }
        if (pieces_[i].cover.w > 0 && pieces_[i].cover.h > 0)
            heldCovers_.push_back({held_.size() - 1, pieces_[i].cover});
    }
    return true;
}

void GLRenderer::drawColorQuad(const Quad& quad, BlendFunc blend) {
    GLProgram* program = standardProgram(coloured_, GLProgramCache::kPositionColor);
    if (!program || !program->isLinked()) return;
    hold({program, 0, false, blend}, &quad, 1);
}

void GLRenderer::hold(const QuadBatch::State& state, const Quad* quads, size_t count) {
    countDraw(count);
    held_.add(state, quads, count);
}

// The vertices of every run held go out in one upload; each run is then one
// draw from its part of the buffer.
void GLRenderer::flush() {
    if (held_.empty() || flushing_) return;
    flushing_ = true;
    if (savesFill_) cutHidden();
    if (countsCoverage_) countCoverage();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // A fresh store each time: the driver never waits for a draw still reading the last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(held_.size() * sizeof(Quad)),
                 held_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    for (const QuadBatch::Run& run : held_.runs()) send(run);
    if (scissorCut_) {
        applyClip(current());
        scissorCut_ = false;
    }
    // Code drawing from client arrays (the window's present) expects no buffers bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    held_.clear();
    heldCovers_.clear();
    flushing_ = false;
}

// Quads held for one target and clip, drawn in order: what an opaque box
// drawn later paints over can never show, so each quad's box loses the parts
// later covers hide (or the quad goes, when nothing is left).
void GLRenderer::cutHidden() {
    covers_.clear();
    struct Entry {
        size_t quad;
        QuadBatch::State state;
    };
    std::vector<Entry> kept;
    bool changed = false;
    const QuadPieces::Target target = pixelTarget();
    std::vector<QuadBatch::Box>& parts = visible_;
    const auto& runs = held_.runs();
    size_t nextCover = heldCovers_.size();  // covers come in the order of their quads
    for (size_t r = runs.size(); r-- > 0;) {
        const QuadBatch::Run& run = runs[r];
        for (size_t i = run.first + run.count; i-- > run.first;) {
            const bool whole = run.state.cut.w < 0;
            const QuadBatch::Box box =
                whole ? QuadPieces::around(held_.data()[i], target) : run.state.cut;
            covers_.visiblePart(box, parts);
            if ((parts.size() == 1 && parts[0] == box) || (whole && !worthCutting(box, parts))) {
                kept.push_back({i, run.state});
            } else {
                changed = true;
                for (const QuadBatch::Box& p : parts) {
                    QuadBatch::State s = run.state;
                    s.cut = p;
                    kept.push_back({i, s});
                }
            }
            for (; nextCover > 0 && heldCovers_[nextCover - 1].quad == i; --nextCover)
                covers_.add(heldCovers_[nextCover - 1].box);
        }
    }
    if (!changed) return;
    const std::vector<Quad> quads(held_.data(), held_.data() + held_.size());
    held_.clear();
    for (size_t k = kept.size(); k-- > 0;) held_.add(kept[k].state, &quads[kept[k].quad], 1);
}

// Each box is a draw of its own: a quad drawn whole is split into several
// where they spare a tile or more (the software GPU shades in tiles of 64 x 64).
bool GLRenderer::worthCutting(const QuadBatch::Box& box, const std::vector<QuadBatch::Box>& parts) {
    if (parts.size() <= 1) return true;
    constexpr long kWorthIt = 64 * 64;
    long left = 0;
    for (const QuadBatch::Box& p : parts) left += static_cast<long>(p.w) * p.h;
    return static_cast<long>(box.w) * box.h - left >= kWorthIt;
}

void GLRenderer::countCoverage() {
    const Target& t = current();
    const QuadCoverage::PixelBox vp{static_cast<float>(viewport_[0]),
                                    static_cast<float>(viewport_[1]),
                                    static_cast<float>(viewport_[0] + viewport_[2]),
                                    static_cast<float>(viewport_[1] + viewport_[3])};
    QuadCoverage::PixelBox clip = vp;
    if (!t.clips.empty()) {
        const ClipBox& c = t.clips.back();
        clip = {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.x + c.w),
                static_cast<float>(c.y + c.h)};
    }
    double sum = 0;
    for (const QuadBatch::Run& run : held_.runs()) {
        QuadCoverage::PixelBox box = clip;
        if (run.state.cut.w >= 0) {
            const auto& c = run.state.cut;
            box = {std::max(clip.x0, static_cast<float>(c.x)),
                   std::max(clip.y0, static_cast<float>(c.y)),
                   std::min(clip.x1, static_cast<float>(c.x + c.w)),
                   std::min(clip.y1, static_cast<float>(c.y + c.h))};
        }
        for (size_t i = run.first; i < run.first + run.count; ++i)
            sum += QuadCoverage::coveredPixels(held_.data()[i], t.projection, vp, box);
    }
    (stack_.size() == 1 ? screenCoverage_ : offscreenCoverage_) += sum;
}

void GLRenderer::send(const QuadBatch::Run& run) {
    const QuadBatch::State& state = run.state;
    if (state.cut.w >= 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(state.cut.x, state.cut.y, state.cut.w, state.cut.h);
        scissorCut_ = true;
    } else if (scissorCut_) {
        applyClip(current());
        scissorCut_ = false;
    }
    state.program->use();
    state.program->setBuiltinUniforms(current().projection, current().serial);
    glstate::blendFunc(state.blend.src, state.blend.dst);
    if (state.textured) {
        glstate::bindTexture2D(state.texture);
        glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    } else {
        glDisableVertexAttribArray(GLProgram::kAttribTexCoord);
    }
    const size_t base = run.first * sizeof(Quad);
    auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(GLProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, x)));
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          at(offsetof(Vertex, color)));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, u)));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_SHORT, nullptr);
    ++batchCount_;
    ++frameBatchCount_;
}

}  // namespace stage
