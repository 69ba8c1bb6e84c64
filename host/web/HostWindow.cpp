#include <emscripten.h>

#include <algorithm>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/platform/WindowGLView.h"
#include "engine/scene/Director.h"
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

// clang-format off
EM_JS(int, homeFilesIn, (), { return Module["salonHomeFiles"] === false ? 0 : 1; });
// clang-format on

struct LoopState {
    Host* host;
    std::chrono::steady_clock::time_point last;
};

}  // namespace

void Host::runWindow() {
    static LoopState state{this, std::chrono::steady_clock::now()};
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
    // After the first frame the game's clock waits for the home scene's
    // files (salon-page.js): the logo stays on screen a moment longer on a
    // slow line, and the home scene never starts without its pictures.
    if (frameCount_ > 0 && !homeFilesIn()) {
        last = std::chrono::steady_clock::now();
        return;
    }
    events_->poll();
    // Answers the host's services queued in the last frame reach the game now.
    if (services_) services_->drain();
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    const bool first = frameCount_ == 0;
    // A script plays on the virtual clock, as headless: the same frames every run.
    frame(hasScript_ ? 1.0 / 60 : std::clamp(dt, 0.0, 0.1));
    // For the page and its tests: when the first frame of the game was shown.
    if (first) EM_ASM({ Module["salonFirstFrame"] = performance.now(); });
}

}  // namespace salon_host
