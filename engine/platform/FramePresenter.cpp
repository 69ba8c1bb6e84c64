#include "engine/platform/FramePresenter.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/render/GLState.h"

namespace stage {

namespace {

const char* kPresentVert = R"(
attribute vec2 a_position;
varying mediump vec2 v_uv;
void main() {
    v_uv = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

const char* kPresentFrag = R"(
precision mediump float;
varying mediump vec2 v_uv;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = vec4(texture2D(u_texture, v_uv).rgb, 1.0);
}
)";

GLuint compileShader(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// The frame is copied to the window with a full-viewport quad. Compiled from
// source, never linked from a kept binary: with the software driver such a
// program draws slower, and this one draws every frame (ProgramBinaryStore).
GLuint buildPresentProgram() {
    GLuint p = glCreateProgram();
    GLuint vs = compileShader(GL_VERTEX_SHADER, kPresentVert);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, kPresentFrag);
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, 0, "a_position");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

bool FramePresenter::init() {
    program_ = buildPresentProgram();
    return program_ != 0;
}

void FramePresenter::release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

void FramePresenter::fit(Size frame, int drawableW, int drawableH, int windowW, int windowH) {
    drawableW_ = drawableW;
    drawableH_ = drawableH;
    windowW_ = windowW;
    windowH_ = windowH;
    if (frame.width <= 0 || frame.height <= 0) return;
    float s = std::min(drawableW_ / frame.width, drawableH_ / frame.height);
    boxW_ = frame.width * s;
    boxH_ = frame.height * s;
    boxX_ = (drawableW_ - boxW_) * 0.5f;
    boxY_ = (drawableH_ - boxH_) * 0.5f;
}

Point FramePresenter::windowToFrame(Point p, Size frame) const {
    float kx = windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1;
    float ky = windowH_ > 0 ? static_cast<float>(drawableH_) / windowH_ : 1;
    return {(p.x * kx - boxX_) * frame.width / boxW_, (p.y * ky - boxY_) * frame.height / boxH_};
}

void FramePresenter::draw(unsigned frameTexture) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableW_, drawableH_);
    glClearColor(0.1f, 0.1f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(static_cast<GLint>(boxX_), static_cast<GLint>(boxY_), static_cast<GLsizei>(boxW_),
               static_cast<GLsizei>(boxH_));
    glstate::useProgram(program_);
    glstate::bindTexture2D(frameTexture);
    glstate::blendFunc(GL_ONE, GL_ZERO);
    static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // Only slot 0 is fed here; the renderer's colour and texture slots are
    // switched off for this draw and back on after.
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEnableVertexAttribArray(1);
}

}  // namespace stage
