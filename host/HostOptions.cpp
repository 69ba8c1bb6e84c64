/*
 * Turns the command line into HostOptions by way of one table. parseOptions finds the row for each
 * word, takes the following word as its value if the row names a placeholder, and lets the row's
 * apply function store it; usageText prints the same rows, so a new option needs just a new row. A
 * repeated option overwrites its earlier value. Checks that involve two options wait until the
 * whole line has been read. languageCodeProblem stands apart: it judges a code and changes
 * nothing.
 */
#include "host/HostOptions.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <regex>

#include "game/play/OutputConfirm.h"

namespace salon_host {

namespace {

// Below 2147483647, so the casts to long keep the value even where long has 32 bits.
constexpr long long kMaxCount = 1'000'000'000;
constexpr long kMaxSide = 8192;

// One command-line option: its name, the placeholder of its value (null for
// a switch), one line of help and what it does to the options.
struct OptionSpec {
    const char* name;
    const char* value;
    const char* help;
    // Returns false to stop the parsing, with the message in `error`. `value` is null for a
    // switch, so those rows must not read it.
    bool (*apply)(HostOptions& o, const char* value, std::string& error);
};

// A whole decimal number in [lo, hi].
bool parseWhole(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number. An empty text fails on end == text, and "12x" fails because
    // the parse stops at the x. `out` is written even when the result is false.
    errno = 0;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && out >= lo && out <= hi;
}

// For "768x1152" the first number must stop at the x and the second at the end of the text. A
// number too large for long comes back as the largest long, which the kMaxSide test turns down, so
// errno is not needed here. `out` is left alone on failure.
bool parseSize(const char* text, stage::Size& out) {
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* second = end + 1;
    long h = std::strtol(second, &end, 10);
    if (end == second || *end != '\0') return false;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    out = stage::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

// Switches return the assignment itself, whose value is true and so reports success. The lambdas
// capture nothing, which lets them convert to the plain function pointer in OptionSpec. The
// --author row sets a static flag of the game instead of a field of the options. Rows appear in
// the help in this order.
const OptionSpec kOptions[] = {
    {"--headless", nullptr, "no window: EGL without a display, virtual clock at 60 frames a second",
     [](HostOptions& o, const char*, std::string&) { return o.headless = true; }},
    {"--script", "FILE", "play the steps in FILE (wait, tap, drag, back, shot ...), then quit",
     [](HostOptions& o, const char* v, std::string&) {
         o.script = v;
         return true;
     }},
    {"--monkey", "N", "then N pseudo-random taps, drags and back keys, then quit",
     [](HostOptions& o, const char* v, std::string& error) {
         long long n = 0;
         if (!parseWhole(v, 1, kMaxCount, n)) {
             error = std::string("--monkey wants a positive count of events, not ") + v;
             return false;
         }
         o.monkey = static_cast<long>(n);
         return true;
     }},
    {"--seed", "S", "the monkey's seed (0 to 4294967295); the same seed, the same events",
     [](HostOptions& o, const char* v, std::string& error) {
         // Read as long long so that 4294967296 is refused instead of wrapping to 0 in the cast
         // below.
         long long n = 0;
         if (!parseWhole(v, 0, UINT32_MAX, n)) {
             error = std::string("--seed wants a number from 0 to 4294967295, not ") + v;
             return false;
         }
         o.seed = static_cast<uint32_t>(n);
         // Kept apart from the value because 0 is a valid seed: the flag tells "--seed 0" from no
         // seed at all.
         return o.seedGiven = true;
     }},
    {"--size", "WxH", "device frame in pixels, 1 to 8192 each way (default 768x1152)",
     [](HostOptions& o, const char* v, std::string& error) {
         if (parseSize(v, o.frameSize)) return true;
         error = std::string("--size wants WxH, each a whole number from 1 to 8192, not ") + v;
         return false;
     }},
    {"--lang", "CODE",
     "device language, any code (en, fr, zh_CN ...); zh shows the Chinese pictures",
     [](HostOptions& o, const char* v, std::string&) {
         o.language = v;
         return true;
     }},
    {"--data", "DIR", "writable folder (settings, photos)",
     [](HostOptions& o, const char* v, std::string&) {
         o.dataDir = v;
         return true;
     }},
    {"--out", "DIR", "where screenshots go (default .; created when missing)",
     [](HostOptions& o, const char* v, std::string&) {
         o.outDir = v;
         return o.outGiven = true;
     }},
    {"--stats", nullptr, "print frame-time percentiles and the time to the first frame at exit",
     [](HostOptions& o, const char*, std::string&) { return o.stats = true; }},
    {"--soak", nullptr, "log resident memory every game-minute and each screen first shown",
     [](HostOptions& o, const char*, std::string&) { return o.soak = true; }},
    {"--verbose", nullptr,
     "log the game's debug lines too (requests to the host, ratings); by default only news, "
     "warnings and errors",
     [](HostOptions& o, const char*, std::string&) { return o.verbose = true; }},
    {"--frames", "N", "quit after N frames",
     [](HostOptions& o, const char* v, std::string& error) {
         long long n = 0;
         if (!parseWhole(v, 1, kMaxCount, n)) {
             error = std::string("--frames wants a positive count, not ") + v;
             return false;
         }
         o.frames = static_cast<long>(n);
         return true;
     }},
    {"--ads", nullptr, "show ad placeholders as an ad network would (none by default)",
     [](HostOptions& o, const char*, std::string&) { return o.ads = true; }},
    {"--camera-picture", "FILE", "the photo the camera puts the princess on (PNG or JPEG)",
     [](HostOptions& o, const char* v, std::string&) {
         o.cameraPicture = v;
         return true;
     }},
    {"--author", nullptr,
     "for level authors: an Export button in the play view writes the look as a level",
     [](HostOptions&, const char*, std::string&) { return OutputConfirm::authorMode = true; }},
    {"--showcase", nullptr, "run the engine showcase instead of the game",
     [](HostOptions& o, const char*, std::string&) { return o.showcase = true; }},
    {"--help", nullptr, "this text",
     [](HostOptions& o, const char*, std::string&) { return o.help = true; }},
};

const OptionSpec* findOption(const std::string& name) {
    // An alias handled outside the table, so the help text does not list it.
    if (name == "-h") return findOption("--help");
    for (const OptionSpec& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

std::string usageText() {
    std::string text = "usage: salon [options]\n";
    for (const OptionSpec& option : kOptions) {
        std::string left = std::string("  ") + option.name;
        if (option.value) left += std::string(" ") + option.value;
        // Pads to column 24, or by one space if the left part is longer. "  --size WxH" has 12
        // characters and gets 12 spaces; "  --camera-picture FILE" has 23 and gets one.
        left.resize(std::max<size_t>(left.size() + 1, 24), ' ');
        text += left + option.help + "\n";
    }
    return text;
}

// Starts at 1 to pass over the program's name. On failure `o` keeps whatever the earlier options
// have already set.
bool parseOptions(int argc, char** argv, HostOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const OptionSpec* option = findOption(name);
        if (!option) {
            error = "unknown option " + name;
            return false;
        }
        const char* value = nullptr;
        if (option->value) {
            if (i + 1 >= argc) {
                error = name + " needs " + option->value;
                return false;
            }
            // Taken as it stands, even if it looks like an option: "--script --stats" names a file
            // "--stats". Advancing i keeps the loop from reading the value as an option.
            value = argv[++i];
        }
        if (!option->apply(o, value, error)) return false;
    }
    // Checked after the loop so that --seed may come before --monkey. A monkey count of 0 can only
    // mean the option was absent, since its row accepts nothing below 1.
    if (o.seedGiven && o.monkey == 0) {
        error = "--seed is the monkey's: give --monkey N too";
        return false;
    }
    return true;
}

std::string languageCodeProblem(const std::string& code) {
    // Static, so the pattern is compiled once, on the first call. regex_match needs the whole code
    // to fit: "de_DE.UTF-8@euro" passes as language, region, codeset and modifier, while "english"
    // fails because a separator must follow the first two or three letters. "C" and an empty code
    // fail too.
    static const std::regex pattern(
        "[A-Za-z]{2,3}([-_]([A-Za-z]{2}|[0-9]{3}|[A-Za-z0-9]{4,8}))*(\\.[A-Za-z0-9-]+)?(@\\w+)?");
    if (std::regex_match(code, pattern)) return {};
    return "\"" + code +
           "\" is not a language code (two or three letters such as en or zh, optionally "
           "with a region such as zh_CN); the game plays in English";
}

}  // namespace salon_host
