#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "host/AppFactory.h"
#include "host/FrameLog.h"
#include "host/FrameStats.h"
#include "host/FrameWork.h"
#include "host/HostOptions.h"
#include "host/Script.h"
#include "host/ShotWriter.h"
#include "host/SoakProbe.h"

namespace stage {
class Application;
class EngineObjects;
class GLView;
class WindowGLView;
}  // namespace stage

namespace salon_host {

class HostServices;
class MonkeyStep;
class WindowEvents;

// Plays the phone's part: makes the screen (a window, or EGL without a
// display), sets up the engine's Director and device facts, starts the
// application and runs frames until the script ends, the frame limit is
// reached, the window closes or the game ends the Director.
class Host : public ScriptHost {
public:
    explicit Host(HostOptions options);
    ~Host() override;

    // Exit status: 0 after a normal end, 1 when setting up failed or a
    // screenshot could not be written.
    int run(AppFactory factory);

    // ScriptHost
    void touchBegan(int id, stage::Point p) override;
    void touchMoved(int id, stage::Point p) override;
    void touchEnded(int id, stage::Point p) override;
    void backKey() override;
    void screenshot(const std::string& name) override;
    void enterBackground() override;
    void enterForeground() override;
    bool answerDialog(bool yes) override;
    bool answerGate(GateReply reply) override;
    std::string saveFrame() override;

private:
    // Reads the script and checks what the run needs; false after saying why.
    bool prepare();
    // Puts the monkey after the script's steps.
    void addMonkey();
    bool setUp();
    void openScreen();
    void logEnd() const;
    void tearDown();
    void runHeadless();
    void runWindow();
    // A page's frame: the browser calls it before each repaint (web/).
    void pageStep(std::chrono::steady_clock::time_point& last);
    // One frame: script input, the Director's step, showing it, screenshots.
    void frame(double dt);
    void saveShots();
    bool shouldStop() const;

    HostOptions options_;
    std::unique_ptr<stage::GLView> view_;
    stage::WindowGLView* window_ = nullptr;         // view_ when windowed
    std::unique_ptr<stage::EngineObjects> engine_;  // ends after app_
    std::unique_ptr<stage::Application> app_;
    Script script_;
    bool hasScript_ = false;
    MonkeyStep* monkey_ = nullptr;  // owned by script_
    std::unique_ptr<WindowEvents> events_;
    std::unique_ptr<HostServices> services_;
    std::vector<std::string> pendingShots_;
    ShotWriter shotWriter_;
    bool shotFailed_ = false;
    FrameStats stats_;
    FrameWork work_;
    SoakProbe soak_;
    FrameLog frameLog_;
    std::chrono::steady_clock::time_point started_;
    double firstFrameMs_ = -1;  // from the host's start to the first frame shown
    long frameCount_ = 0;
    bool quit_ = false;
    bool background_ = false;
};

}  // namespace salon_host
