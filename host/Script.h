#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace salon_host {

// How a script answers the host's grown-ups' gate: the right product, a
// wrong one (a try used), or "Not now".
enum class GateReply { Right, Wrong, Cancel };

// What script steps can do to the running program. Coordinates are design
// units, origin bottom left.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual void touchBegan(int id, stage::Point p) = 0;
    virtual void touchMoved(int id, stage::Point p) = 0;
    virtual void touchEnded(int id, stage::Point p) = 0;
    virtual void backKey() = 0;
    // Saves the frame being drawn now under the output folder once it is done.
    virtual void screenshot(const std::string& name) = 0;
    // The application goes to the background / comes back (as on a phone).
    virtual void enterBackground() {}
    virtual void enterForeground() {}
    // Answers the host's dialog that is up (yes, or no); false when none is.
    virtual bool answerDialog(bool /*yes*/) { return false; }
    // Answers the grown-ups' gate that is up; false when none is.
    virtual bool answerGate(GateReply /*reply*/) { return false; }
    // Writes the frame shown last where the host wants pictures for its
    // camera and share sheet; the file's path, or "" when it cannot.
    virtual std::string saveFrame() { return {}; }
};

// One step of a script. tick() runs once per frame before the frame's update
// with the frame's time, until it returns true.
class ScriptStep {
public:
    virtual ~ScriptStep() = default;
    virtual bool tick(ScriptHost& host, double dt) = 0;
    // True when the steps after this one must wait for the next frame (a
    // screenshot shows the frame as it was when the step ran).
    virtual bool endsFrame() const { return false; }
    // True for steps that write into the output folder.
    virtual bool takesScreenshot() const { return false; }
};

// The built-in steps, for parts of the program that make steps without a
// script line (the monkey).
std::unique_ptr<ScriptStep> makeWaitStep(double seconds);
std::unique_ptr<ScriptStep> makeTapStep(stage::Point p);
std::unique_ptr<ScriptStep> makeDragStep(stage::Point from, stage::Point to, double seconds);
std::unique_ptr<ScriptStep> makeBackStep();
// Registers the built-in verbs (host/ScriptSteps.cpp); a Script does it once.
void registerBuiltinSteps();

// One line of a script: the verb, its blank-separated arguments, and the
// text after the verb as written (for steps that take free text).
struct ScriptLine {
    int number = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string rest;
};

// A plain-text list of steps, one per line; a '#' that begins a word starts a
// comment to the end of the line (whole lines or after a step), blank
// lines are skipped. Built-in verbs:
//   wait SECONDS            let time pass
//   tap X Y                 press and release one frame later
//   drag X1 Y1 X2 Y2 SECONDS  press, move evenly, release at the end
//   back                    the back key
//   shot NAME.png           screenshot of this frame into the output folder
//   background / foreground the application leaves / returns (time still passes)
// Other parts of the program add verbs with registerStep.
class Script {
public:
    // Builds a step from its line, or returns null and says why in `error`.
    using Parser =
        std::function<std::unique_ptr<ScriptStep>(const ScriptLine&, std::string& error)>;
    static void registerStep(const std::string& verb, Parser parser);

    Script();
    // On failure `error` names the line ("line 3: tap needs X Y").
    bool loadFile(const std::string& path, std::string& error);
    bool parse(const std::string& text, std::string& error);
    // Adds a step after the ones there are.
    void append(std::unique_ptr<ScriptStep> step) { steps_.push_back(std::move(step)); }

    // Runs the current step with the frame time; a finished step hands the
    // rest of the frame (no time) to the next, so instant steps chain, unless
    // the finished step ends the frame.
    void tick(ScriptHost& host, double dt);
    bool isFinished() const { return next_ >= steps_.size(); }
    size_t size() const { return steps_.size(); }
    bool takesScreenshots() const;
    // Whether a line of the script has this verb.
    bool hasVerb(const std::string& verb) const;

    // No number in a script is larger than this (a wait of about eleven days).
    static constexpr double kMaxNumber = 1e6;
    // Number parsing shared with step parsers: false unless the whole text is a
    // finite number within kMaxNumber either way.
    static bool toFloat(const std::string& text, float& out);
    // The text with every byte outside printable ASCII (and the backslash)
    // written as \xNN, so a log line shows a binary file's bytes whole.
    static std::string printable(const std::string& text);

private:
    static std::map<std::string, Parser>& registry();

    std::vector<std::unique_ptr<ScriptStep>> steps_;
    std::vector<std::string> verbs_;
    size_t next_ = 0;
};

}  // namespace salon_host
