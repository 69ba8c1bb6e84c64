#include "host/HostOptions.h"

#include <cstdlib>
#include <cstring>

namespace salon_host {

const char* usageText() {
    return "usage: salon [--headless] [--script FILE] [--size WxH] [--lang en|zh]\n"
           "             [--data DIR] [--out DIR] [--stats] [--frames N] [--showcase]\n"
           "  --headless    no window: EGL surfaceless, virtual clock at 60 frames a second\n"
           "  --script FILE play the steps in FILE (wait, tap, drag, back, shot ...), then quit\n"
           "  --size WxH    device frame in pixels (default 768x1152)\n"
           "  --lang CODE   device language (en, zh, ...)\n"
           "  --data DIR    writable folder (settings, photos)\n"
           "  --out DIR     where screenshots go (default .)\n"
           "  --stats       print frame-time percentiles at exit\n"
           "  --frames N    quit after N frames\n"
           "  --showcase    run the engine showcase instead of the game\n";
}

namespace {

bool parseSize(const char* text, stage::Size& out) {
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (!end || (*end != 'x' && *end != 'X')) return false;
    long h = std::strtol(end + 1, &end, 10);
    if (!end || *end != '\0' || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    out = stage::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, HostOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--showcase") {
            o.showcase = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (!parseSize(v, o.frameSize)) {
                error = std::string("--size wants WxH, not ") + v;
                return false;
            }
        } else if (a == "--lang") {
            if (!value(v)) return false;
            o.language = v;
        } else if (a == "--data") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (a == "--out") {
            if (!value(v)) return false;
            o.outDir = v;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.frames = std::strtol(v, &end, 10);
            if (!end || *end != '\0' || o.frames <= 0) {
                error = std::string("--frames wants a positive count, not ") + v;
                return false;
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace salon_host
