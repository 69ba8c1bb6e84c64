// The built-in script steps: wait, tap, drag, back, background, foreground
// and shot, and the makers the monkey uses.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/Script.h"

namespace salon_host {

using stage::Point;

namespace {

// Counts game time down over as many frames as it takes. A wait of 0 ends in its first tick, and
// one reached after another step in the same frame gets dt 0 there, so its time starts with the
// next frame.
class WaitStep : public ScriptStep {
public:
    explicit WaitStep(double seconds) : left_(seconds) {}
    bool tick(ScriptHost&, double dt) override {
        left_ -= dt;
        // The tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1.4e-16, not
        // 0, and would cost one more frame.
        return left_ <= 1e-9;
    }

private:
    double left_;
};

// Takes two ticks, so that the program gets one update with the finger down before the release.
class TapStep : public ScriptStep {
public:
    explicit TapStep(Point p) : p_(p) {}
    bool tick(ScriptHost& host, double) override {
        if (!down_) {
            host.touchBegan(0, p_);
            down_ = true;
            return false;
        }
        host.touchEnded(0, p_);
        return true;
    }

private:
    Point p_;
    bool down_ = false;
};

// Presses in the first tick, then moves once per tick by the share of the duration that has
// passed, and releases in the tick that reaches the end. The time of the press frame is not
// counted: 0.25 s at 0.1 s a frame gives the press, then moves at 0.4, 0.8 and 1 of the way, four
// ticks in all.
class DragStep : public ScriptStep {
public:
    DragStep(Point from, Point to, double seconds) : from_(from), to_(to), duration_(seconds) {}
    bool tick(ScriptHost& host, double dt) override {
        if (!down_) {
            host.touchBegan(0, from_);
            down_ = true;
            return false;
        }
        elapsed_ += dt;
        // A duration of 0 must not divide, so the drag goes straight to its end in the second
        // tick. The min keeps a long frame from carrying the finger past `to_`.
        double t = duration_ <= 0 ? 1 : std::min(1.0, elapsed_ / duration_);
        Point p = from_ + (to_ - from_) * static_cast<float>(t);
        host.touchMoved(0, p);
        if (t < 1) return false;
        // Releases at `to_` itself, since the interpolated point can be off by float rounding.
        host.touchEnded(0, to_);
        return true;
    }

private:
    Point from_, to_;
    double duration_;
    double elapsed_ = 0;
    bool down_ = false;
};

class BackStep : public ScriptStep {
public:
    bool tick(ScriptHost& host, double) override {
        host.backKey();
        return true;
    }
};

class LifecycleStep : public ScriptStep {
public:
    explicit LifecycleStep(bool background) : background_(background) {}
    bool tick(ScriptHost& host, double) override {
        if (background_)
            host.enterBackground();
        else
            host.enterForeground();
        return true;
    }

private:
    bool background_;
};

class ShotStep : public ScriptStep {
public:
    explicit ShotStep(std::string name) : name_(std::move(name)) {}
    bool tick(ScriptHost& host, double) override {
        host.screenshot(name_);
        return true;
    }
    // Makes Script::tick stop although this step is done, so a tap on the next line comes one
    // frame after the picture.
    bool endsFrame() const override { return true; }
    bool takesScreenshot() const override { return true; }

private:
    std::string name_;
};

// Reads exactly `count` numbers into `out`, or explains in `error` what is wrong. The count is
// checked before the values, so callers may index `out` up to `count` - 1 after true; after false
// it may be partly filled.
bool numbers(const ScriptLine& line, size_t count, std::vector<float>& out, std::string& error,
             const char* usage) {
    out.clear();
    if (line.args.size() < count) {
        error = line.verb + " needs " + usage;
        return false;
    }
    if (line.args.size() > count) {
        // Quotes the first extra word: "tap 1 2 3" names "3".
        error =
            line.verb + " needs " + usage + "; \"" + line.args[count] + "\" is one word too many";
        return false;
    }
    for (const auto& a : line.args) {
        float v = 0;
        if (!Script::toFloat(a, v)) {
            error = line.verb + ": \"" + a + "\" is not a number";
            return false;
        }
        out.push_back(v);
    }
    return true;
}

std::unique_ptr<ScriptStep> readWait(const ScriptLine& l, std::string& err) {
    std::vector<float> v;
    if (!numbers(l, 1, v, err, "SECONDS")) return nullptr;
    // WaitStep would end at once on a negative time, so the mistake is reported here.
    if (v[0] < 0) {
        err = "wait: negative time";
        return nullptr;
    }
    return std::make_unique<WaitStep>(v[0]);
}

std::unique_ptr<ScriptStep> readTap(const ScriptLine& l, std::string& err) {
    std::vector<float> v;
    if (!numbers(l, 2, v, err, "X Y")) return nullptr;
    return std::make_unique<TapStep>(Point(v[0], v[1]));
}

std::unique_ptr<ScriptStep> readDrag(const ScriptLine& l, std::string& err) {
    std::vector<float> v;
    if (!numbers(l, 5, v, err, "X1 Y1 X2 Y2 SECONDS")) return nullptr;
    if (v[4] < 0) {
        err = "drag: negative time";
        return nullptr;
    }
    return std::make_unique<DragStep>(Point(v[0], v[1]), Point(v[2], v[3]), v[4]);
}

// back, background and foreground take no arguments.
bool noArguments(const ScriptLine& l, std::string& err) {
    if (l.args.empty()) return true;
    err = l.verb + " takes no arguments, not \"" + l.args[0] + "\"";
    return false;
}

std::unique_ptr<ScriptStep> readBack(const ScriptLine& l, std::string& err) {
    if (!noArguments(l, err)) return nullptr;
    return std::make_unique<BackStep>();
}

// Serves two verbs: the one in the line picks the direction, and whatever is not "background"
// means a return.
std::unique_ptr<ScriptStep> readLifecycle(const ScriptLine& l, std::string& err) {
    if (!noArguments(l, err)) return nullptr;
    return std::make_unique<LifecycleStep>(l.verb == "background");
}

// Refuses ".." anywhere in the name, so "a..png" fails as well.
std::unique_ptr<ScriptStep> readShot(const ScriptLine& l, std::string& err) {
    // The name stays inside the output folder: no folders, no way up.
    if (l.args.size() != 1 || l.args[0].find('/') != std::string::npos ||
        l.args[0].find("..") != std::string::npos) {
        err = "shot needs a plain file name such as home.png";
        return nullptr;
    }
    const std::string& n = l.args[0];
    auto endsWith = [&](const char* ext) {
        std::string e(ext);
        // Strictly longer, so a bare ".png" is refused; the comparison is case-sensitive, so
        // "home.PNG" is too.
        return n.size() > e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0;
    };
    if (!endsWith(".png") && !endsWith(".jpg")) {
        err = "shot: the name must end in .png or .jpg";
        return nullptr;
    }
    return std::make_unique<ShotStep>(n);
}

}  // namespace

// Replaces parsers already registered under these verbs, as registerStep overwrites.
void registerBuiltinSteps() {
    Script::registerStep("wait", readWait);
    Script::registerStep("tap", readTap);
    Script::registerStep("drag", readDrag);
    Script::registerStep("back", readBack);
    Script::registerStep("background", readLifecycle);
    Script::registerStep("foreground", readLifecycle);
    Script::registerStep("shot", readShot);
}

// The makers skip the parsers' checks: a negative time here simply ends the wait in its first
// tick.
std::unique_ptr<ScriptStep> makeWaitStep(double seconds) {
    return std::make_unique<WaitStep>(seconds);
}

std::unique_ptr<ScriptStep> makeTapStep(Point p) {
    return std::make_unique<TapStep>(p);
}

std::unique_ptr<ScriptStep> makeDragStep(Point from, Point to, double seconds) {
    return std::make_unique<DragStep>(from, to, seconds);
}

std::unique_ptr<ScriptStep> makeBackStep() {
    return std::make_unique<BackStep>();
}

}  // namespace salon_host
