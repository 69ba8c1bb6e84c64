#include <emscripten.h>

#include <algorithm>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/platform/WindowGLView.h"
#include "engine/scene/Director.h"
#include "game/app/LogoScene.h"
#include "game/ui/LoadingLayer.h"
#include "game/ui/MainLayers.h"
#include "host/Host.h"
#include "host/HostServices.h"
#include "host/WindowEvents.h"

// The page's screen is its canvas, and the browser runs the frames: the host
// hands it one step to call before each repaint and returns to it.
namespace salon_host {

using stage::Director;

void Host::openScreen() {
    if (options_.headless) return;
    const int w = static_cast<int>(options_.frameSize.width);
    const int h = static_cast<int>(options_.frameSize.height);
    window_ = stage::WindowGLView::create("Tiara Salon", w, h);
    if (!window_) {
        stage::log("salon: the page's canvas offers no WebGL");
        return;
    }
    view_.reset(window_);
    events_ = std::make_unique<WindowEvents>(*window_, *this);
}

namespace {

// The page fetches the game's files package by package (salon-page.js);
// the host tells it which layer the game asks for next and holds the game's
// clock only when the game is about to read files not yet in.
// clang-format off
EM_JS(int, homeFilesIn, (), { return Module["salonHomeFiles"] === false ? 0 : 1; });
EM_JS(void, layerComing, (const char* kind, int argument), {
    if (Module["salonLayerComing"]) Module["salonLayerComing"](UTF8ToString(kind), argument);
});
EM_JS(int, layerFilesIn, (), {
    return !Module["salonLayerFilesIn"] || Module["salonLayerFilesIn"]() ? 1 : 0;
});
EM_JS(void, showWaiting, (int on), { if (Module["salonWaiting"]) Module["salonWaiting"](!!on); });
// For the page's benchmark: the milliseconds of each frame's own work, when
// it asks for them (an array Module.salonFrameWork).
EM_JS(void, noteFrameWork, (double ms), {
    var w = Module["salonFrameWork"];
    if (w) w.push([performance.now(), ms]);
});
// clang-format on

// The longest step the game's clock takes; the clock stops a little before
// the moment the files are read, for the scheduler's rounding.
constexpr double kLongestStep = 0.1;
constexpr double kMargin = 0.03;

// Game time that passes before the next files are read: the logo reads
// nothing more until it hands over to the home scene; a curtain reads nothing
// of the next layer until it is down and the layer it covers is gone.
struct FilesWait {
    bool active = false;
    double left = 0;
    bool holding = false;

    void start(double seconds) {
        active = true;
        left = seconds - kMargin;
    }
    // Whether the clock must stop before a step of `step` seconds: the step
    // would reach the files, and they are not in.
    bool holds(double step, int (*in)()) {
        if (!active || left - step > 0) return false;
        const bool filesIn = in() != 0;
        if (filesIn) active = false;
        if (holding != !filesIn) {
            holding = !filesIn;
            showWaiting(holding ? 1 : 0);
        }
        return holding;
    }
    void advance(double step) {
        if (active) left -= step;
    }
};

struct LoopState {
    Host* host;
    std::chrono::steady_clock::time_point last;
    FilesWait home;
    FilesWait layer;
};

LoopState* loop = nullptr;

}  // namespace

void Host::runWindow() {
    static LoopState state{this, std::chrono::steady_clock::now(), {}, {}};
    loop = &state;
    state.home.start(LogoScene::kShownSeconds);
    MainLayers::watch([](MainLayers::Kind kind, int argument) {
        layerComing(MainLayers::name(kind), argument);
        loop->layer.start(LoadingLayer::kCurtainMove + LoadingLayer::kReleaseDelay);
    });
    // The browser calls at the display's rate (requestAnimationFrame) and
    // stops calling while the page is hidden.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* s = static_cast<LoopState*>(arg);
            s->host->pageStep(s->last);
        },
        &state, 0, 1);
}

void Host::pageStep(std::chrono::steady_clock::time_point& last) {
    if (shouldStop()) {
        emscripten_cancel_main_loop();
        logEnd();
        services_.reset();
        tearDown();
        stage::log("salon: the game has ended");
        return;
    }
    auto now = std::chrono::steady_clock::now();
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    // A script plays on the virtual clock, as headless: the same frames every run.
    const double step = hasScript_ ? 1.0 / 60 : std::clamp(dt, 0.0, kLongestStep);
    // On a slow line the logo stays a moment longer, or the curtain stays
    // down, until the files of what comes next are in: no scene starts
    // without its pictures and sounds. Input waits meanwhile.
    if (loop->home.holds(step, homeFilesIn) || loop->layer.holds(step, layerFilesIn)) return;
    events_->poll();
    // Answers the host's services queued in the last frame reach the game now.
    if (services_) services_->drain();
    const bool first = frameCount_ == 0;
    const double began = emscripten_get_now();
    frame(step);
    noteFrameWork(emscripten_get_now() - began);
    // A layer asked for in this frame has already had this frame's time.
    loop->home.advance(step);
    loop->layer.advance(step);
    // For the page and its tests: when the first frame of the game was shown.
    if (first) EM_ASM({ Module["salonFirstFrame"] = performance.now(); });
}

}  // namespace salon_host
