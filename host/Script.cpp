#include "host/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace salon_host {

namespace {

// A '#' that begins a word starts a comment, to the end of the line; the
// blanks before it go with it. A '#' inside a word ("a#b") is text.
std::string withoutComment(const std::string& raw) {
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '#' || (i > 0 && raw[i - 1] != ' ' && raw[i - 1] != '\t')) continue;
        // For "tap 1 2  # go" the '#' is at 9 and the last non-blank before it at 6, which leaves
        // "tap 1 2". With only blanks before the '#' the result is empty, and parse() skips the
        // line.
        size_t end = raw.find_last_not_of(" \t", i == 0 ? 0 : i - 1);
        return i == 0 || end == std::string::npos ? std::string() : raw.substr(0, end + 1);
    }
    return raw;
}

}  // namespace

std::map<std::string, Script::Parser>& Script::registry() {
    // Built at first use, so verbs can be registered however early, even while other statics are
    // being initialized.
    static std::map<std::string, Parser> parsers;
    return parsers;
}

void Script::registerStep(const std::string& verb, Parser parser) {
    // A verb registered again replaces the earlier parser.
    registry()[verb] = std::move(parser);
}

Script::Script() {
    static const bool once = (registerBuiltinSteps(), true);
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
        // Moves on before the endsFrame() check, or a screenshot step would run again in the next
        // frame.
        ++next_;
        if (step.endsFrame()) return;
        // Time left over is dropped: a wait of 0.5 s with frames of 0.4 s ends at 0.8 s, and the
        // next step starts from zero.
        dt = 0;
    }
}

}  // namespace salon_host
