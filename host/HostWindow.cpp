#include "host/Host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/WindowGLView.h"
#include "engine/render/FontFinder.h"
#include "engine/scene/Director.h"
#include "host/DriverCache.h"
#include "host/StartChecks.h"
#include "host/WindowEvents.h"

// The host's window and the loop that runs it; a page has its own (web/).
namespace salon_host {

using stage::Director;

// A window when one can be shown; otherwise headless, said in one line.
void Host::openScreen() {
    const int w = static_cast<int>(options_.frameSize.width);
    const int h = static_cast<int>(options_.frameSize.height);
    // The driver's caches live in the writable folder, named before the
    // driver opens (headless too: setUp opens that view after this).
    stage::FileUtils* files = stage::FileUtils::getInstance();
    if (!options_.dataDir.empty()) files->setWritablePath(options_.dataDir);
    keepDriverCachesIn(files->getWritablePath());
    stage::FontFinder::rememberMatchesIn(files->getWritablePath() + "cache/fonts.txt");
    if (options_.headless) return;
    std::string why = windowProblem();
    if (why.empty()) {
        window_ = stage::WindowGLView::create("Tiara Salon", w, h);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the check's hold; the window keeps its own
        if (window_) {
            view_.reset(window_);
            events_ = std::make_unique<WindowEvents>(*window_, *this);
            return;
        }
        why = "the window could not be opened";
    }
    stage::log("salon: running headless: %s", why.c_str());
}

void Host::runWindow() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!shouldStop()) {
        if (!events_->poll()) break;
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        frame(std::clamp(dt, 0.0, 0.1));
        // Swapping waits for the display when it can; otherwise hold the
        // Director's animation interval.
        auto spent = clock::now() - now;
        auto target =
            std::chrono::duration<double>(Director::getInstance()->getAnimationInterval());
        if (spent < target) std::this_thread::sleep_for(target - spent);
    }
}

}  // namespace salon_host
