#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace salon_host {

struct HostOptions {
    bool headless = false;
    bool showcase = false;  // run the engine showcase instead of the game
    std::string script;     // --script FILE
    stage::Size frameSize{768, 1152};
    std::string language;      // "" keeps the locale's
    std::string dataDir;       // writable folder; "" keeps the default
    std::string outDir = ".";  // screenshots
    bool outGiven = false;     // --out was given: checked before the run even without shots
    bool stats = false;
    bool verbose = false;  // --verbose: the game's debug lines too
    bool soak = false;     // --soak: the lines scripts/soak reads
    long frames = -1;      // stop after this many frames; -1: no limit
    long monkey = 0;       // --monkey N: pseudo-random events after the script; 0: none
    uint32_t seed = 0;
    bool seedGiven = false;     // without --seed the monkey picks a seed and says which
    bool ads = false;           // --ads: placeholders where an ad network would show ads
    std::string cameraPicture;  // --camera-picture FILE: the camera's backdrop photo
    bool help = false;
};

// Parses the command line; false with a message in `error` on a bad option.
bool parseOptions(int argc, char** argv, HostOptions& out, std::string& error);
// Made from the same table the parser reads.
std::string usageText();

// Why `code` is not a language code ("" when it is one): two or three letters,
// optionally a region and a codeset ("en", "zh_CN", "pt-BR", "de_DE.UTF-8").
std::string languageCodeProblem(const std::string& code);

}  // namespace salon_host
