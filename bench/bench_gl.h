// What the GL benchmarks share: one headless context for the process, the
// Director set to the game's canvas, textures to draw, clocks for wall and
// main-thread CPU time, and a hand-written batched GL sprite drawer as the
// baseline the engine is measured against.
#pragma once

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLState.h"
#include "engine/render/Quad.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace benchgl {

constexpr int kW = 768, kH = 1152;

// Kept for the whole process: the engine's caches are gone by the time
// static destructors would tear a context down.
inline stage::HeadlessGLView* view() {
    static stage::HeadlessGLView* v = [] {
        // In a process that holds little else, the driver's vertex store for
        // a frame sits at the top of the heap: freeing it hands the pages back
        // to the system and the next frame faults them in again, doubling
        // the frame's cost. The game's heap never ends that way; this keeps
        // the benchmark's heap from doing so either.
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        stage::HeadlessGLView* made = stage::HeadlessGLView::create(kW, kH);
        if (made) made->drawThrough(*stage::GLRenderer::getInstance());
        return made;
    }();
    return v;
}

inline void setUpDirector() {
    stage::Director::destroyInstance();
    stage::Director* d = stage::Director::getInstance();
    d->setFrameSize({kW, kH});
    d->setDesignResolutionSize(kW, kH, stage::ResolutionPolicy::NoBorder);
    if (view())
        stage::GLRenderer::getInstance()->setScreenProjection(
            stage::GLRenderer::designProjection({kW, kH}, {kW, kH}, 1, 1));
}

// A size x size picture with a pattern told apart by `seed`, soft alpha at the edges.
inline stage::Texture2D* patternTexture(int seed, int size) {
    stage::Image img;
    img.initWithSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            auto a = static_cast<uint8_t>(std::min(255, 64 + edge * 48));
            img.setPixel(x, y,
                         stage::Color4B{static_cast<uint8_t>(x * 255 / size + seed * 60),
                                        static_cast<uint8_t>(y * 255 / size),
                                        static_cast<uint8_t>(120 + seed * 30), a});
        }
    auto* t = new stage::Texture2D();  // kept, like the view
    t->initWithImage(&img);
    return t;
}

inline double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

inline double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// One frame of `node` through the engine's renderer onto the screen target.
inline void drawFrame(stage::Node* node) {
    stage::GLRenderer* r = stage::GLRenderer::getInstance();
    r->beginFrame();
    node->visit(*r, stage::AffineTransform::identity());
    r->endFrame();
}

// CPU time of the driver's command thread, when it runs one (Mesa names it
// "<program>:gl0"); 0 otherwise. Read from the kernel's per-thread figures.
inline double driverThreadCpuMs() {
    double ms = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (!name.ends_with(":gl0")) continue;
        unsigned long long ns = 0;
        std::ifstream(task.path() / "schedstat") >> ns;
        ms += static_cast<double>(ns) * 1e-6;
    }
    return ms;
}

// Wall and main-thread CPU time of one piece of work, summed over a run, and
// what the driver's command thread spent on it (read outside the timing).
struct Stopwatch {
    double wall = 0, cpu = 0, driver = 0;
    template <class F>
    void time(F&& work) {
        const double d0 = driverThreadCpuMs();
        double w0 = wallMs(), c0 = threadCpuMs();
        work();
        cpu += threadCpuMs() - c0;
        wall += wallMs() - w0;
        driver += driverThreadCpuMs() - d0;
    }
};

// Every benchmark repeats (`make bench` asks for repetitions); these add the
// spread to Google Benchmark's mean, median and deviation.
inline void withSpread(benchmark::internal::Benchmark* b) {
    b->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    b->ComputeStatistics(
        "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// Draws nothing: what remains of a frame is the engine's own work (scheduler,
// actions, the tree walk, transforms and quads).
class CountingRenderer : public stage::Renderer {
public:
    void beginFrame() override { resetFrameDrawCount(); }
    void endFrame() override {}
};

// The engine's own share of drawing: the tree walk, transforms, quads and the
// GL renderer's batching, with GL left out (what is held is dropped where the
// GL renderer would send it).
class HoldingRenderer : public stage::Renderer {
public:
    void beginFrame() override {
        resetFrameDrawCount();
        batch_.clear();
    }
    void endFrame() override {
        runs_ += batch_.runs().size();
        batch_.clear();
    }
    void drawQuad(const stage::Quad& q, stage::Texture2D* t, stage::GLProgram* p,
                  stage::BlendFunc b) override {
        drawQuads(&q, 1, t, p, b);
    }
    void drawQuads(const stage::Quad* quads, size_t count, stage::Texture2D* t, stage::GLProgram* p,
                   stage::BlendFunc b) override {
        countDraw(count);
        batch_.add({p, t ? t->getName() : 0, true, b}, quads, count);
    }
    void drawColorQuad(const stage::Quad& q, stage::BlendFunc b) override {
        countDraw(1);
        batch_.add({nullptr, 0, false, b}, &q, 1);
    }
    unsigned long runs() const { return runs_; }

private:
    stage::QuadBatch batch_;
    unsigned long runs_ = 0;
};

// One picture of a bare sprite: where it is drawn and with which texture.
struct BareSprite {
    float x, y, w, h;  // centre and size, design units
    unsigned texture;
    stage::Color4B color;
};

// The baseline: a plain-GL program drawing sprites the way a careful hand
// would, with the same shader as the engine. Each frame it writes every
// sprite's four corners into one stream vertex buffer and draws each run of
// sprites that share a texture with one glDrawElements.
class BareBatch {
public:
    BareBatch() {
        program_ = link(stage::shaders::kPositionTextureColorVert,
                        stage::shaders::kPositionTextureColorFrag);
        mvp_ = glGetUniformLocation(program_, "u_MVPMatrix");
        std::vector<GLushort> idx;
        for (GLushort q = 0; q < kMaxQuads; ++q)
            for (GLushort k : {0, 1, 2, 2, 1, 3}) idx.push_back(static_cast<GLushort>(q * 4 + k));
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ~BareBatch() {
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteProgram(program_);
        leave();
    }
    BareBatch(const BareBatch&) = delete;
    BareBatch& operator=(const BareBatch&) = delete;

    // A whole frame: clear, every sprite in order, blended "over" (premultiplied).
    void drawSprites(const std::vector<BareSprite>& sprites) {
        verts_.clear();
        runs_.clear();
        for (const BareSprite& s : sprites) {
            float x0 = s.x - s.w * 0.5f, x1 = s.x + s.w * 0.5f;
            float y0 = s.y - s.h * 0.5f, y1 = s.y + s.h * 0.5f;
            verts_.push_back({x0, y0, 0, s.color, 0, 1});
            verts_.push_back({x1, y0, 0, s.color, 1, 1});
            verts_.push_back({x0, y1, 0, s.color, 0, 0});
            verts_.push_back({x1, y1, 0, s.color, 1, 0});
            note(s.texture);
        }
        submit();
    }
    // A whole frame of ready quads with one texture (particles).
    void drawQuads(const std::vector<stage::Quad>& quads, unsigned texture, GLenum src,
                   GLenum dst) {
        verts_.clear();
        runs_.clear();
        for (const stage::Quad& q : quads) {
            verts_.insert(verts_.end(), {q.bl, q.br, q.tl, q.tr});
            note(texture);
        }
        submit(src, dst);
    }
    size_t drawsLastFrame() const { return runs_.size(); }

private:
    static constexpr GLushort kMaxQuads = 16383;  // 4 vertices each fit short indices
    struct Run {
        unsigned texture;
        int first, count;  // in quads
    };

    static GLuint link(const char* vs, const char* fs) {
        auto compile = [](GLenum type, const char* src) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        GLuint p = glCreateProgram();
        GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
        glAttachShader(p, v);
        glAttachShader(p, f);
        glBindAttribLocation(p, 0, "a_position");
        glBindAttribLocation(p, 1, "a_color");
        glBindAttribLocation(p, 2, "a_texCoord");
        glLinkProgram(p);
        glDeleteShader(v);
        glDeleteShader(f);
        return p;
    }
    void note(unsigned texture) {
        int quad = static_cast<int>(verts_.size() / 4) - 1;
        if (!runs_.empty() && runs_.back().texture == texture && runs_.back().count < kMaxQuads)
            ++runs_.back().count;
        else
            runs_.push_back({texture, quad, 1});
    }
    void submit(GLenum src = GL_ONE, GLenum dst = GL_ONE_MINUS_SRC_ALPHA) {
        glBindFramebuffer(GL_FRAMEBUFFER, view()->getFrameBuffer()->getName());
        glViewport(0, 0, kW, kH);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_);
        stage::Mat4 proj = stage::GLRenderer::targetProjection(kW, kH);
        glUniformMatrix4fv(mvp_, 1, GL_FALSE, proj.m);
        glEnable(GL_BLEND);
        glBlendFunc(src, dst);
        glActiveTexture(GL_TEXTURE0);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(verts_.size() * sizeof(stage::Vertex)), verts_.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
        using stage::Vertex;
        const GLsizei stride = sizeof(Vertex);
        auto at = [](size_t off) { return reinterpret_cast<const void*>(off); };
        for (const Run& r : runs_) {
            size_t base = static_cast<size_t>(r.first) * 4 * stride;
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Vertex, x)));
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  at(base + offsetof(Vertex, color)));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(base + offsetof(Vertex, u)));
            glBindTexture(GL_TEXTURE_2D, r.texture);
            glDrawElements(GL_TRIANGLES, r.count * 6, GL_UNSIGNED_SHORT, nullptr);
        }
        leave();
        glFlush();  // the frame goes to the driver, as the engine's end of frame does
    }
    // Hands GL back as the engine expects to find it.
    static void leave() {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        stage::glstate::invalidate();
    }

    GLuint program_ = 0, vbo_ = 0, ibo_ = 0;
    GLint mvp_ = -1;
    std::vector<stage::Vertex> verts_;
    std::vector<Run> runs_;
};

}  // namespace benchgl
