#include "host/HostOptions.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace salon_host {

const char* usageText() {
    return "usage: salon [--headless] [--script FILE] [--monkey N [--seed S]] [--size WxH]\n"
           "             [--lang en|zh] [--data DIR] [--out DIR] [--stats] [--frames N]\n"
           "             [--showcase]\n"
           "  --headless    no window: EGL surfaceless, virtual clock at 60 frames a second\n"
           "  --script FILE play the steps in FILE (wait, tap, drag, back, shot ...), then quit\n"
           "  --monkey N    then N pseudo-random taps, drags and back keys, then quit\n"
           "  --seed S      the monkey's seed (0 to 4294967295); the same seed, the same events\n"
           "  --size WxH    device frame in pixels (default 768x1152)\n"
           "  --lang CODE   device language (en, zh, ...)\n"
           "  --data DIR    writable folder (settings, photos)\n"
           "  --out DIR     where screenshots go (default .)\n"
           "  --stats       print frame-time percentiles at exit\n"
           "  --frames N    quit after N frames\n"
           "  --showcase    run the engine showcase instead of the game\n";
}

namespace {

constexpr long long kMaxCount = 1'000'000'000;

bool parseSize(const char* text, stage::Size& out) {
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (!end || (*end != 'x' && *end != 'X')) return false;
    long h = std::strtol(end + 1, &end, 10);
    if (!end || *end != '\0' || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    out = stage::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// A whole decimal number in [lo, hi].
bool parseWhole(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && out >= lo && out <= hi;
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
            long long n = 0;
            if (!parseWhole(v, 1, kMaxCount, n)) {
                error = std::string("--frames wants a positive count, not ") + v;
                return false;
            }
            o.frames = static_cast<long>(n);
        } else if (a == "--monkey") {
            if (!value(v)) return false;
            long long n = 0;
            if (!parseWhole(v, 1, kMaxCount, n)) {
                error = std::string("--monkey wants a positive count of events, not ") + v;
                return false;
            }
            o.monkey = static_cast<long>(n);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long n = 0;
            if (!parseWhole(v, 0, UINT32_MAX, n)) {
                error = std::string("--seed wants a number from 0 to 4294967295, not ") + v;
                return false;
            }
            o.seed = static_cast<uint32_t>(n);
            o.seedGiven = true;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (o.seedGiven && o.monkey == 0) {
        error = "--seed is the monkey's: give --monkey N too";
        return false;
    }
    return true;
}

}  // namespace salon_host
