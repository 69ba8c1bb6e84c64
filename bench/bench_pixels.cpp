// Pixel questions about the princess: a hair selection over seven pieces (the
// CPU alpha path against one read-back per piece, idle and behind a queued
// frame), comparing two rendered pictures, and the span flood fill against a
// plain four-way queue fill.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/model/AlphaProbe.h"
#include "game/model/ColorSprite.h"
#include "game/model/PixelQueries.h"
#include "game/model/ZKGraphics.h"

using namespace stage;

namespace {

constexpr int kW = 768, kH = 1152;

HeadlessGLView* view() {
    static HeadlessGLView* v = [] {
        HeadlessGLView* made = HeadlessGLView::create(kW, kH);
        if (made) made->drawThrough(*GLRenderer::getInstance());
        return made;
    }();
    return v;
}

// A soft-edged lock of hair: an ellipse with an anti-aliased rim.
Texture2D* hairTexture(int w, int h) {
    Image img;
    img.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Offsets from the centre, taken at the pixel's middle (hence the 0.5) and scaled so
            // that the ellipse's rim lies at distance 1 in both directions.
            float dx = (x + 0.5f - w * 0.5f) / (w * 0.5f), dy = (y + 0.5f - h * 0.5f) / (h * 0.5f);
            // Alpha climbs from 0 at the rim to full at 0.95 of the radius: distance 0.975 gives
            // 0.5, stored as 127. At a width of 260 that ramp is 6.5 pixels wide at the sides.
            // Beyond the rim the value is negative and the clamp makes it 0.
            float d = (1 - std::sqrt(dx * dx + dy * dy)) * 20;
            auto a = static_cast<uint8_t>(std::clamp(d, 0.0f, 1.0f) * 255);
            img.setPixel(x, y, {180, 90, 40, a});
        }
    // Not released here: the callers hold the result in function statics, so each picture is made
    // and uploaded once per process, outside the timed loops.
    auto* t = new Texture2D();
    t->initWithImage(&img);
    return t;
}

// Seven pieces hanging from one point as the model hangs them, each with a
// highlight child; the left ones anchored top-right, the right ones mirrored.
struct Head {
    RefPtr<Node> model;
    std::vector<Sprite*> pieces;
    RefPtr<RenderTexture> probe;

    Head() : model(Node::create()), probe(RenderTexture::create(1, 1)) {
        static Texture2D* hair = hairTexture(260, 620);
        static Texture2D* light = hairTexture(260, 620);
        for (int i = 0; i < 7; ++i) {
            Sprite* piece = Sprite::createWithTexture(hair);
            // Odd indices hang to the right, so three pieces (1, 3, 5) are right ones and four (0,
            // 2, 4, 6) left ones.
            bool right = i % 2 == 1;
            piece->setAnchorPoint({right ? 0.0f : 1.0f, 1.0f});
            piece->setFlipX(right);
            // With the anchors above, a left piece spans x from -43.4 to 216.6 and y from 408.2 to
            // 1028.2, while a right one starts at x 216.6. The point kMiss (-38, 1020) is
            // therefore inside the left boxes only, at about 1.37 radii from their centre and so
            // on transparent texels.
            piece->setPosition(216.6f, 1028.2f);
            Sprite* hl = Sprite::createWithTexture(light);
            // Anchored at the corner, the highlight, being of the same size, covers its parent's
            // picture exactly.
            hl->setAnchorPoint({0, 0});
            piece->addChild(hl, 6);
            // Drawing order rises with the index, so the list runs from back to front and the
            // benchmarks walk it in reverse to ask the frontmost piece first. The list holds bare
            // pointers, which rely on the model keeping its children.
            model->addChild(piece, i * 10);
            pieces.push_back(piece);
        }
    }
};

// A point in the transparent corner of the left pieces' pictures: no piece is
// hit, so all seven are tested, the four left ones down to their texels.
constexpr Point kMiss{-38, 1020};

void BM_HairSelectionCpu(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    Head head;
    int hits = 0;
    for (auto _ : state)
        for (auto it = head.pieces.rbegin(); it != head.pieces.rend(); ++it)
            if (isTouchedWithPixels(kMiss, *it, head.probe.get())) {
                ++hits;
                break;
            }
    benchmark::DoNotOptimize(hits);
    if (hits) state.SkipWithError("the point was meant to miss");
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_HairSelectionCpu)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ReportAggregatesOnly();

void BM_HairSelectionReadBack(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    Head head;
    int hits = 0;
    for (auto _ : state)
        for (auto it = head.pieces.rbegin(); it != head.pieces.rend(); ++it)
            if (isTouchedByReadBack(kMiss, *it, head.probe.get())) {
                ++hits;
                break;
            }
    benchmark::DoNotOptimize(hits);
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_HairSelectionReadBack)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ReportAggregatesOnly();

// As during play: a frame's drawing is queued on the GPU when the touch comes.
void BM_HairSelectionReadBackBehindAFrame(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    Head head;
    static Texture2D* big = hairTexture(768, 1152);
    RefPtr<Scene> frame(Scene::create());
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(big);
        s->setPosition(kW / 2.0f, kH / 2.0f);
        frame->addChild(s);
    }
    GLRenderer* r = GLRenderer::getInstance();
    r->setScreenProjection(GLRenderer::designProjection({kW, kH}, {kW, kH}, 1, 1));
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        glFinish();
        r->beginFrame();
        frame->visit(*r, AffineTransform::identity());
        r->endFrame();
        glFlush();
        state.ResumeTiming();
        for (auto it = head.pieces.rbegin(); it != head.pieces.rend(); ++it)
            if (isTouchedByReadBack(kMiss, *it, head.probe.get())) {
                ++hits;
                break;
            }
    }
    benchmark::DoNotOptimize(hits);
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_HairSelectionReadBackBehindAFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ReportAggregatesOnly();

// The rating's comparison: the player's hair picture, just drawn, against the target.
void BM_CompareTexture250x300(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    static Texture2D* hair = hairTexture(250, 300);
    RefPtr<RenderTexture> target(RenderTexture::create(250, 300));
    RefPtr<RenderTexture> player(RenderTexture::create(250, 300));
    RefPtr<Sprite> s(Sprite::createWithTexture(hair));
    s->setPosition(125, 150);
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(s.get());
    target->end();
    float same = 0;
    for (auto _ : state) {
        state.PauseTiming();
        glFinish();
        player->beginWithClear(0, 0, 0, 0);
        player->drawNode(s.get());
        player->end();
        glFlush();
        state.ResumeTiming();
        same += compareTexture(target.get(), player.get());
    }
    benchmark::DoNotOptimize(same);
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_CompareTexture250x300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ReportAggregatesOnly();

// A full-canvas picture, white, with one closed black outline (an ellipse
// two pixels wide) round most of it; the seed inside.
void outlinePicture(Image& img) {
    img.initWithSize(kW, kH, {255, 255, 255, 255});
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Distance 1 is an ellipse with radii of 345.6 pixels across and 518.4 down, which
            // leaves a white margin outside the line.
            float dx = (x - kW * 0.5f) / (kW * 0.45f), dy = (y - kH * 0.5f) / (kH * 0.45f);
            float d = std::sqrt(dx * dx + dy * dy);
            // The band reaches 0.006 to each side of the rim, about 4 pixels in all at the sides
            // and 6 at the top and bottom. It must have no gap, or a fill started inside would run
            // out into the margin.
            if (std::fabs(d - 1) < 0.006f) img.setPixel(x, y, {0, 0, 0, 255});
        }
}

void BM_FloodFill768x1152(benchmark::State& state) {
    Image original, img;
    outlinePicture(original);
    outlinePicture(img);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(img.getData(), original.getData(), original.getDataLen());
        state.ResumeTiming();
        ZKGraphics::fillColor(&img, {kW / 2.0f, kH / 2.0f}, {255, 0, 0, 255}, Color4B{0, 0, 0, 255},
                              0);
    }
    benchmark::DoNotOptimize(img.getData());
}
BENCHMARK(BM_FloodFill768x1152)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();

// Baseline: the textbook fill, one queue entry per pixel, same border test.
void queueFill(Image& img, int sx, int sy, Color4B fill, Color4B border) {
    const int w = img.getWidth(), h = img.getHeight();
    unsigned char* px = img.getData();
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 4; };
    auto open = [&](int x, int y) {
        // The outermost ring of pixels counts as closed: at 768 wide, x may run from 1 to 766. The
        // test comes before the pixel is read, so a neighbour's address is never formed outside
        // the picture. The seed isn't tested and must lie inside.
        if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1) return false;
        unsigned char* p = at(x, y);
        // All four bytes are compared, alpha included. Refusing pixels that already have the fill
        // colour doubles as the visited mark, so the fill needs no separate map and ends.
        return std::memcmp(p, &border, 4) != 0 && std::memcmp(p, &fill, 4) != 0;
    };
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    // Pixels are coloured when they are queued, not when they are taken out. That lets each enter
    // the queue only once; otherwise several neighbours could queue the same one.
    std::memcpy(at(sx, sy), &fill, 4);
    while (!queue.empty()) {
        // The pair is copied, not referenced, because pop_front destroys the entry while x and y
        // are still needed.
        auto [x, y] = queue.front();
        queue.pop_front();
        const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
        for (int k = 0; k < 4; ++k)
            if (open(nx[k], ny[k])) {
                std::memcpy(at(nx[k], ny[k]), &fill, 4);
                queue.push_back({nx[k], ny[k]});
            }
    }
}

void BM_FloodFill768x1152QueueBaseline(benchmark::State& state) {
    Image original, img;
    outlinePicture(original);
    outlinePicture(img);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(img.getData(), original.getData(), original.getDataLen());
        state.ResumeTiming();
        queueFill(img, kW / 2, kH / 2, {255, 0, 0, 255}, {0, 0, 0, 255});
    }
    benchmark::DoNotOptimize(img.getData());
}
BENCHMARK(BM_FloodFill768x1152QueueBaseline)->Unit(benchmark::kMillisecond)->ReportAggregatesOnly();

}  // namespace

namespace {

// What a hair piece pays the first time it is dyed: its colour program,
// built and drawn once.
void BM_ColorSpriteFirstDesignatedColour(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    static Texture2D* hair = hairTexture(64, 64);
    RefPtr<RenderTexture> rt(RenderTexture::create(64, 64));
    for (auto _ : state) {
        RefPtr<ColorSprite> s(ColorSprite::createWithTexture(hair));
        s->setPosition(32, 32);
        s->showDesignatingColor({231, 172, 0});
        rt->beginWithClear(0, 0, 0, 0);
        rt->drawNode(s.get());
        rt->end();
        glFinish();
    }
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_ColorSpriteFirstDesignatedColour)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ReportAggregatesOnly();

}  // namespace

namespace {

// A dyed hair piece handing its render texture the picture's alpha after a
// pass, against reading that texture back once.
void BM_KeepDrawnMask260x620(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    static Texture2D* hair = hairTexture(260, 620);
    RefPtr<RenderTexture> rt(RenderTexture::create(260, 620));
    RefPtr<ColorSprite> s(ColorSprite::createWithTexture(hair));
    s->setPosition(130, 310);
    s->showDesignatingColor({231, 172, 0});
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(s.get());
    rt->end();
    for (auto _ : state) benchmark::DoNotOptimize(AlphaProbe::keepDrawnMask(rt.get(), s.get()));
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_KeepDrawnMask260x620)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ReportAggregatesOnly();

void BM_LearnMaskByReadBack260x620(benchmark::State& state) {
    if (!view()) return state.SkipWithError("no EGL context");
    static Texture2D* hair = hairTexture(260, 620);
    RefPtr<RenderTexture> rt(RenderTexture::create(260, 620));
    RefPtr<ColorSprite> s(ColorSprite::createWithTexture(hair));
    s->setPosition(130, 310);
    s->showDesignatingColor({231, 172, 0});
    for (auto _ : state) {
        state.PauseTiming();
        glFinish();
        rt->beginWithClear(0, 0, 0, 0);
        rt->drawNode(s.get());
        rt->end();
        glFlush();
        state.ResumeTiming();
        benchmark::DoNotOptimize(AlphaProbe::learnAlphaMask(rt->getTexture()));
    }
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_LearnMaskByReadBack260x620)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->ReportAggregatesOnly();

}  // namespace
