#include "host/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace salon_host {

using stage::Point;

namespace {

class WaitStep : public ScriptStep {
public:
    explicit WaitStep(double seconds) : left_(seconds) {}
    bool tick(ScriptHost&, double dt) override {
        left_ -= dt;
        return left_ <= 1e-9;
    }

private:
    double left_;
};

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
        double t = duration_ <= 0 ? 1 : std::min(1.0, elapsed_ / duration_);
        Point p = from_ + (to_ - from_) * static_cast<float>(t);
        host.touchMoved(0, p);
        if (t < 1) return false;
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
    bool endsFrame() const override { return true; }
    bool takesScreenshot() const override { return true; }

private:
    std::string name_;
};

bool numbers(const ScriptLine& line, size_t count, std::vector<float>& out, std::string& error,
             const char* usage) {
    out.clear();
    if (line.args.size() < count) {
        error = line.verb + " needs " + usage;
        return false;
    }
    if (line.args.size() > count) {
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

void registerBuiltins() {
    Script::registerStep("wait",
                         [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
                             std::vector<float> v;
                             if (!numbers(l, 1, v, err, "SECONDS")) return nullptr;
                             if (v[0] < 0) {
                                 err = "wait: negative time";
                                 return nullptr;
                             }
                             return std::make_unique<WaitStep>(v[0]);
                         });
    Script::registerStep("tap",
                         [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
                             std::vector<float> v;
                             if (!numbers(l, 2, v, err, "X Y")) return nullptr;
                             return std::make_unique<TapStep>(Point(v[0], v[1]));
                         });
    Script::registerStep(
        "drag", [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
            std::vector<float> v;
            if (!numbers(l, 5, v, err, "X1 Y1 X2 Y2 SECONDS")) return nullptr;
            if (v[4] < 0) {
                err = "drag: negative time";
                return nullptr;
            }
            return std::make_unique<DragStep>(Point(v[0], v[1]), Point(v[2], v[3]), v[4]);
        });
    Script::registerStep("back",
                         [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
                             if (!l.args.empty()) {
                                 err = "back takes no arguments, not \"" + l.args[0] + "\"";
                                 return nullptr;
                             }
                             return std::make_unique<BackStep>();
                         });
    for (const char* verb : {"background", "foreground"}) {
        const bool background = verb[0] == 'b';
        Script::registerStep(
            verb,
            [background](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
                if (!l.args.empty()) {
                    err = l.verb + " takes no arguments, not \"" + l.args[0] + "\"";
                    return nullptr;
                }
                return std::make_unique<LifecycleStep>(background);
            });
    }
    Script::registerStep(
        "shot", [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
            // The name stays inside the output folder: no folders, no way up.
            if (l.args.size() != 1 || l.args[0].find('/') != std::string::npos ||
                l.args[0].find("..") != std::string::npos) {
                err = "shot needs a plain file name such as home.png";
                return nullptr;
            }
            const std::string& n = l.args[0];
            auto endsWith = [&](const char* ext) {
                std::string e(ext);
                return n.size() > e.size() && n.compare(n.size() - e.size(), e.size(), e) == 0;
            };
            if (!endsWith(".png") && !endsWith(".jpg")) {
                err = "shot: the name must end in .png or .jpg";
                return nullptr;
            }
            return std::make_unique<ShotStep>(n);
        });
}

// A '#' that begins a word starts a comment, to the end of the line; the
// blanks before it go with it. A '#' inside a word ("a#b") is text.
std::string withoutComment(const std::string& raw) {
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '#' || (i > 0 && raw[i - 1] != ' ' && raw[i - 1] != '\t')) continue;
        size_t end = raw.find_last_not_of(" \t", i == 0 ? 0 : i - 1);
        return i == 0 || end == std::string::npos ? std::string() : raw.substr(0, end + 1);
    }
    return raw;
}

}  // namespace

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

std::map<std::string, Script::Parser>& Script::registry() {
    static std::map<std::string, Parser> parsers;
    return parsers;
}

void Script::registerStep(const std::string& verb, Parser parser) {
    registry()[verb] = std::move(parser);
}

Script::Script() {
    static const bool once = (registerBuiltins(), true);
    (void)once;
}

// Finite and inside kMaxNumber: "inf", "nan" or 1e400 would make a wait that
// never ends or a touch nowhere, and a float cannot hold them anyway.
bool Script::toFloat(const std::string& text, float& out) {
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (!end || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    if (v > kMaxNumber || v < -kMaxNumber) return false;
    out = static_cast<float>(v);
    return true;
}

// Bytes a log line can show: printable ASCII as it stands, the rest (a
// binary file's bytes, a NUL that would end the line early) as \xNN.
std::string Script::printable(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool Script::loadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a folder, not a script";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    if (in) ss << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    return parse(ss.str(), error);
}

bool Script::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    std::vector<std::unique_ptr<ScriptStep>> steps;
    std::vector<std::string> verbs;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        raw = withoutComment(raw);
        size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        ScriptLine line;
        line.number = number;
        std::istringstream words(raw.substr(start));
        words >> line.verb;
        size_t after = raw.find_first_not_of(" \t", start + line.verb.size());
        line.rest = after == std::string::npos ? "" : raw.substr(after);
        for (std::string w; words >> w;) line.args.push_back(w);
        auto it = registry().find(line.verb);
        std::string why;
        std::unique_ptr<ScriptStep> step;
        if (it == registry().end())
            why = "unknown step \"" + line.verb + "\"";
        else
            step = it->second(line, why);
        if (!step) {
            error = "line " + std::to_string(number) + ": " + printable(why);
            return false;
        }
        steps.push_back(std::move(step));
        verbs.push_back(line.verb);
    }
    for (auto& s : steps) steps_.push_back(std::move(s));
    verbs_.insert(verbs_.end(), verbs.begin(), verbs.end());
    return true;
}

bool Script::hasVerb(const std::string& verb) const {
    return std::find(verbs_.begin(), verbs_.end(), verb) != verbs_.end();
}

bool Script::takesScreenshots() const {
    for (const auto& step : steps_)
        if (step->takesScreenshot()) return true;
    return false;
}

void Script::tick(ScriptHost& host, double dt) {
    while (next_ < steps_.size()) {
        ScriptStep& step = *steps_[next_];
        if (!step.tick(host, dt)) return;
        ++next_;
        if (step.endsFrame()) return;
        dt = 0;
    }
}

}  // namespace salon_host
