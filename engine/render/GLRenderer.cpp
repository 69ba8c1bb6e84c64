#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLState.h"
#include "engine/render/Texture2D.h"

namespace stage {

GLRenderer::~GLRenderer() {
    GLProgramCache::destroyInstance();
    glstate::invalidate();
}

GLRenderer::GLRenderer() {
    glstate::invalidate();
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    stack_.push_back(Target{});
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

void GLRenderer::beginFrame() {
    resetFrameDrawCount();
    stack_.clear();
    stack_.push_back(
        Target{screenFramebuffer_, screenWidth_, screenHeight_, screenProjection_, ++serial_, {}});
    bind(current());
    clear(clearColor_);
}

void GLRenderer::endFrame() {
    // Targets and clips pushed and never popped by a faulty draw are dropped here.
    stack_.resize(1);
    current().clips.clear();
    bind(current());
}

void GLRenderer::bind(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    if (t.width > 0 && t.height > 0) glViewport(0, 0, t.width, t.height);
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
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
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
    t.clips.pop_back();
    applyClip(t);
}

void GLRenderer::pushTarget(unsigned framebuffer, int width, int height, const Mat4& projection) {
    stack_.push_back(Target{framebuffer, width, height, projection, ++serial_, {}});
    bind(current());
}

void GLRenderer::popTarget() {
    if (stack_.size() > 1) stack_.pop_back();
    bind(current());
}

void GLRenderer::clear(const Color4F& c) {
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderer::drawQuad(const Quad& quad, Texture2D* texture, GLProgram* program,
                          BlendFunc blend) {
    if (!program)
        program = GLProgramCache::getInstance()->getProgram(GLProgramCache::kPositionTextureColor);
    if (!program || !program->isLinked()) return;
    glstate::bindTexture2D(texture ? texture->getName() : 0);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    submit(quad, program, blend);
}

void GLRenderer::drawColorQuad(const Quad& quad, BlendFunc blend) {
    GLProgram* program = GLProgramCache::getInstance()->getProgram(GLProgramCache::kPositionColor);
    if (!program || !program->isLinked()) return;
    glDisableVertexAttribArray(GLProgram::kAttribTexCoord);
    submit(quad, program, blend);
}

void GLRenderer::submit(const Quad& quad, GLProgram* program, BlendFunc blend) {
    program->use();
    program->setBuiltinUniforms(current().projection, current().serial);
    glstate::blendFunc(blend.src, blend.dst);
    // GL reads client arrays at draw time; a member copy keeps the pointers
    // valid for any later draw with the arrays still enabled.
    scratch_ = quad;
    const char* base = reinterpret_cast<const char*>(&scratch_);
    glVertexAttribPointer(GLProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          base + offsetof(Vertex, x));
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          base + offsetof(Vertex, color));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          base + offsetof(Vertex, u));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    countDraw();
}

}  // namespace stage
