#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace salon_host {

struct HostOptions {
    bool headless = false;
    bool showcase = false;  // run the engine showcase even when the game is built in
    std::string script;     // --script FILE
    stage::Size frameSize{768, 1152};
    std::string language;      // "" keeps the locale's
    std::string dataDir;       // writable folder; "" keeps the default
    std::string outDir = ".";  // screenshots
    bool stats = false;
    long frames = -1;  // stop after this many frames; -1: no limit
    long monkey = 0;   // --monkey N: pseudo-random events after the script; 0: none
    uint32_t seed = 0;
    bool seedGiven = false;  // without --seed the monkey picks a seed and says which
    bool help = false;
};

// Parses the command line; false with a message in `error` on a bad option.
bool parseOptions(int argc, char** argv, HostOptions& out, std::string& error);
const char* usageText();

}  // namespace salon_host
