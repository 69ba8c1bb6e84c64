#include "host/Host.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/EngineObjects.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/MessageBoxOverlay.h"
#include "engine/platform/WindowGLView.h"
#include "engine/render/FontFaceCache.h"
#include "engine/render/FontFinder.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ProgramBinaryStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "host/Allocator.h"
#include "host/HostServices.h"
#include "host/HostSteps.h"
#include "host/LeakCheck.h"
#include "host/MonkeyStep.h"
#include "host/SoundNoise.h"
#include "host/StartChecks.h"
#include "host/WindowEvents.h"

namespace salon_host {

using stage::Director;
using stage::Point;

namespace {

constexpr double kFrameTime = 1.0 / 60;
// Any fixed seed: headless runs ask the same gate questions every time.
constexpr uint32_t kHeadlessGateSeed = 7;
// Headless without a script or a frame limit: ten seconds, then stop.
constexpr long kDefaultHeadlessFrames = 600;
// The frame in which the programs the start linked from kept binaries are
// compiled from source: after the renderer's own preparation in the second.
constexpr long kCompileKeptAtFrame = 2;

double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

Host::Host(HostOptions options)
    : options_(std::move(options)), started_(std::chrono::steady_clock::now()) {
    shareOneHeap();
}

// Clears up after a run that failed early. After a full run services_ is already empty and
// tearDown returns at once for want of a view.
Host::~Host() {
    services_.reset();
    tearDown();
}

int Host::run(AppFactory factory) {
    if (!prepare() || !setUp()) return 1;
    // The driver's command thread builds the drawing code for the first frame
    // while the application starts here (its first scene asks for its
    // pictures, which decode on the workers meanwhile).
    view_->drawThrough(*Director::getInstance()->getRenderer());
    app_.reset(factory());
    if (!app_ || !app_->applicationDidFinishLaunching()) {
        stage::log("salon: the application did not start");
        return 1;
    }
    if (window_)
        runWindow();
    else
        runHeadless();
    if (!shotWriter_.finish()) shotFailed_ = true;
    logEnd();
    // The host's thread ends before the game it answers goes.
    services_.reset();
    keepLibrariesForLeakCheck();
    tearDown();
    return shotFailed_ ? 1 : 0;
}

// Runs before any screen exists, so a bad script, folder or frame log ends the run without a
// window flashing up. A doubtful language code is only logged.
bool Host::prepare() {
    registerHostSteps();
    if (!options_.script.empty()) {
        std::string error;
        if (!script_.loadFile(options_.script, error)) {
            stage::log("salon: script %s: %s", options_.script.c_str(), error.c_str());
            return false;
        }
        hasScript_ = true;
    }
    // Checked at the start, so that a long run does not find out at its first shot that the folder
    // is unusable.
    if (options_.outGiven || script_.takesScreenshots()) {
        std::string why = outFolderProblem(options_.outDir);
        if (!why.empty()) {
            stage::log("salon: --out: %s", why.c_str());
            return false;
        }
    }
    if (!options_.showcase) {
        std::string why = resourceRootProblem();
        if (!why.empty()) {
            stage::log("salon: %s", why.c_str());
            return false;
        }
    }
    if (!options_.language.empty()) {
        std::string why = languageCodeProblem(options_.language);
        if (!why.empty()) stage::log("salon: --lang %s", why.c_str());
    }
    // An unset or empty variable means no log; a path that cannot be opened stops the run.
    if (const char* path = std::getenv("SALON_FRAME_LOG"); path && *path) {
        std::string why;
        if (!frameLog_.open(path, why)) {
            stage::log("salon: cannot write the frame log %s (%s)", path, why.c_str());
            return false;
        }
    }
    if (options_.monkey > 0) addMonkey();
    return true;
}

void Host::addMonkey() {
    // A drawn seed is logged here and again at the end, so the run can be repeated by giving it to
    // --seed.
    uint32_t seed = options_.seedGiven ? options_.seed : std::random_device{}();
    // The visible area is passed as a function, because the Director has no view yet at this
    // point.
    auto step = std::make_unique<MonkeyStep>(
        options_.monkey, seed, [] { return Director::getInstance()->getVisibleRect(); });
    // The pointer is taken before the step moves into the script, which owns it from then on.
    monkey_ = step.get();
    script_.append(std::move(step));
    // Set even without a script file, so that frame ticks the monkey and shouldStop ends the run
    // after it.
    hasScript_ = true;
    stage::log("monkey: playing %ld events, seed %u", options_.monkey, seed);
}

void Host::logEnd() const {
    if (monkey_) {
        if (monkey_->played() < monkey_->count())
            stage::log("monkey: %ld events, seed %u (stopped before the %ld asked for)",
                       monkey_->played(), monkey_->seed(), monkey_->count());
        else
            stage::log("monkey: %ld events, seed %u", monkey_->played(), monkey_->seed());
    }
    if (options_.stats)
        stage::log("salon: stats: %s, first frame %.1f ms", stats_.summary().c_str(),
                   firstFrameMs_);
    if (options_.stats) stage::log("salon: stats: %s", work_.summary().c_str());
    if (options_.soak) soak_.finish(frameCount_);
}

bool Host::setUp() {
    openScreen();
    if (!view_) {
        options_.headless = true;
        // The driver's settings enter the environment before fontconfig's
        // thread starts reading it.
        const stage::GLView::DriverOpening opening;
        // Beside the driver's loading, once the environment holds all it will.
        warmHeapForStart(static_cast<size_t>(options_.frameSize.width) *
                         static_cast<size_t>(options_.frameSize.height) * 4);
        // Text needs fontconfig's configuration, unless the fonts' names were
        // answered before (then it is read after the first frame); it is read
        // while the driver loads. Not before the display check: SDL may fork
        // there, and a child forked while another thread holds an allocator
        // lock hangs.
        if (!stage::FontFinder::remembersMatches()) stage::FontFaceCache::prepareInBackground();
        view_.reset(stage::HeadlessGLView::create(static_cast<int>(options_.frameSize.width),
                                                  static_cast<int>(options_.frameSize.height)));
        if (!view_) {
            stage::log("salon: no GL context at all");
            return false;
        }
    }
    // Only once the driver has opened: its start-up allocates many large
    // blocks that live as long as the context, and mapping each on its own
    // made the context's creation about 4 ms slower.
    tuneAllocator();
    stage::DeviceInfo::setFrameSize(options_.frameSize);
    if (!options_.language.empty()) stage::DeviceInfo::setLanguageCode(options_.language);
    stage::EngineObjects::Settings engine;
    engine.clock = options_.headless ? stage::Clock::Mode::Virtual : stage::Clock::Mode::Wall;
    engine.writablePath = options_.dataDir;
    engine.graphics = true;
    if (!options_.headless) {
        silenceSoundLibraryNoise();
        engine.audio = std::make_unique<stage::SdlMixerAudioBackend>();
    }
    engine_ = std::make_unique<stage::EngineObjects>(std::move(engine));

    Director* d = Director::getInstance();
    d->setOpenGLView(view_.get());
    d->setFrameSize(options_.frameSize);
    d->setRenderer(stage::GLRenderer::getInstance());
    d->setAnimationInterval(kFrameTime);
    // Host overlays share one node over the game: the host's dialogs, toasts
    // and ad placeholders, and in a window the engine's message boxes
    // (headless those are only logged).
    if (!d->getNotificationNode()) d->setNotificationNode(stage::Node::create());
    if (window_) {
        auto* overlay = stage::MessageBoxOverlay::create();
        overlay->install();
        d->getNotificationNode()->addChild(overlay, 1000);
    }
    HostServices::Settings services;
    services.ads = options_.ads;
    services.cameraPicture = options_.cameraPicture;
    services.writable = stage::FileUtils::getInstance()->getWritablePath();
    services.dialogsWait = window_ || monkey_ || script_.hasVerb("answer");
    services.keepPlaying = monkey_ != nullptr;
    // The gate waits for a grown-up in a window, for a `gate` step, or for
    // the monkey to try it; headless its questions repeat from run to run.
    services.gatesWait = window_ || monkey_ || script_.hasVerb("gate");
    services.gateSeed = window_ ? 0 : kHeadlessGateSeed;
    services_ = std::make_unique<HostServices>(services);
    auto* hostOverlay = stage::Node::create();
    d->getNotificationNode()->addChild(hostOverlay, 1001);
    services_->install(hostOverlay);
    return true;
}

void Host::tearDown() {
    if (!view_) return;
    view_->makeCurrent();
    stage::setMessageBoxHandler({});
    // The application goes first: its last writes (the guide's progress) still
    // reach the store in the folder the run was given.
    app_.reset();
    stage::AutoreleasePool::current().clear();
    // Scenes and textures go while the context they live in still exists.
    if (engine_) engine_->end();
    stage::AutoreleasePool::current().clear();
    window_ = nullptr;
    view_.reset();
}

bool Host::shouldStop() const {
    if (quit_ || Director::getInstance()->isEnded()) return true;
    // Tested before the script: --frames 100 stops after frames 0 to 99 even when steps are left.
    if (options_.frames > 0 && frameCount_ >= options_.frames) return true;
    // With a script the default headless limit does not apply; the run lasts until the steps are
    // done and no screenshot is waiting.
    if (hasScript_) return script_.isFinished() && pendingShots_.empty();
    return options_.headless && options_.frames <= 0 && frameCount_ >= kDefaultHeadlessFrames;
}

void Host::runHeadless() {
    while (!shouldStop()) {
        // The game's own animation interval sets the virtual frame rate.
        double step = Director::getInstance()->getAnimationInterval();
        stage::Clock::getInstance()->advance(step);
        frame(step);
    }
    // A last frame lets the Director finish an end it was asked for.
    if (Director::getInstance()->isEnded()) Director::getInstance()->stepFrame(0);
}

void Host::frame(double dt) {
    auto start = std::chrono::steady_clock::now();
    work_.begin();
    if (services_) services_->update();
    if (frameCount_ == kCompileKeptAtFrame) stage::GLProgram::compileAllKept();
    if (hasScript_) script_.tick(*this, dt);
    // A phone draws nothing for an application in the background; an ended
    // Director still needs its step to finish.
    Director* d = Director::getInstance();
    if (d->isAnimating() || d->isEnded()) d->stepFrame(static_cast<float>(dt));
    if (options_.stats) glFinish();
    view_->present();
    if (firstFrameMs_ < 0) {
        firstFrameMs_ = msSince(started_);
        // Programs made from here on are compiled from source and not kept.
        stage::ProgramBinaryStore::getInstance()->endStart();
        endWarmStart();
        // For the text to come, and to check the answers the first frame's
        // text was given without it.
        stage::FontFaceCache::prepareInBackground();
    }
    double ms = msSince(start);
    work_.end();
    if (options_.stats) stats_.add(ms);
    frameLog_.add(frameCount_, ms, work_.lastCpuMs(), work_.lastWork());
    ++frameCount_;
    if (frameCount_ % kTrimEveryFrames == 0) trimAllocator();
    if (options_.soak) soak_.frame(dt, frameCount_);
    saveShots();
}

void Host::saveShots() {
    if (pendingShots_.empty()) return;
    // One read serves all names: two shots asked for in the same frame are the same picture in two
    // files.
    stage::Image* img = view_->readFrame();
    std::vector<std::string> paths;
    for (const auto& name : pendingShots_) paths.push_back(options_.outDir + "/" + name);
    // Emptied whether or not the read worked; a failed shot is not tried again and cannot keep
    // shouldStop waiting.
    pendingShots_.clear();
    if (img) {
        shotWriter_.write(*img, std::move(paths));
    } else {
        for (const auto& path : paths)
            stage::log("salon: cannot write screenshot %s", path.c_str());
        shotFailed_ = true;
    }
    // Clearing the pool may free img, so it must not be used after this.
    stage::AutoreleasePool::current().clear();
}

void Host::touchBegan(int id, Point p) {
    Director::getInstance()->getTouchDispatcher()->touchesBegan(id, p);
}

void Host::touchMoved(int id, Point p) {
    Director::getInstance()->getTouchDispatcher()->touchesMoved(id, p);
}

void Host::touchEnded(int id, Point p) {
    Director::getInstance()->getTouchDispatcher()->touchesEnded(id, p);
}

void Host::backKey() {
    // As on a phone, the back key closes the host's own dialog or ad first.
    if (services_ && services_->backKey()) return;
    Director::getInstance()->getKeypadDispatcher()->dispatchBack();
}

bool Host::answerDialog(bool yes) {
    return services_ && services_->answerDialog(yes);
}

bool Host::answerGate(GateReply reply) {
    return services_ && services_->answerGate(reply);
}

// Unlike screenshot, this writes before it returns, so the caller can use the path at once. An
// empty string means failure, which leaves the exit status alone.
std::string Host::saveFrame() {
    stage::Image* img = view_ ? view_->readFrame() : nullptr;
    std::string path = services_ ? services_->picturePath() : std::string();
    if (!img || path.empty() || !img->saveToFile(path)) {
        stage::log("salon: cannot write the frame for the host's picture");
        return {};
    }
    return path;
}

// Only notes the name. Script steps run before the Director's, so the picture is read once this
// frame has been drawn.
void Host::screenshot(const std::string& name) {
    pendingShots_.push_back(name);
}

void Host::enterBackground() {
    // background_ keeps the two calls paired: the application hears of a change once, however
    // often it is reported.
    if (background_ || !app_) return;
    background_ = true;
    app_->applicationDidEnterBackground();
}

void Host::enterForeground() {
    if (!background_ || !app_) return;
    background_ = false;
    app_->applicationWillEnterForeground();
}

}  // namespace salon_host
