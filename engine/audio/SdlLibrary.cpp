/*
 * Opens the SDL and SDL_mixer shared libraries on demand and finds their functions by name.
 * Lookups go through opened(), which keeps one lasting result per library, failure included, so a
 * missing library is tried and logged once.
 */
#include "engine/audio/SdlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "engine/base/Log.h"

namespace stage {

namespace {

struct Opened {
    void* handle = nullptr;
    std::string problem;
};

Opened open(const char* file) {
    Opened lib;
    // Never closed: callbacks and threads of the library live to the end.
    lib.handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!lib.handle) {
        // dlerror() clears the message it returns, so it is read once and kept.
        const char* why = dlerror();
        lib.problem = std::string("cannot load ") + file + " (" + (why ? why : "unknown") + ")";
        log("SDL: %s", lib.problem.c_str());
    }
    return lib;
}

const Opened& opened(SdlLibrary::Which which) {
    if (which == SdlLibrary::Which::Mixer) {
        static const Opened mixer = open("libSDL2_mixer-2.0.so.0");
        return mixer;
    }
    static const Opened sdl = open("libSDL2-2.0.so.0");
    return sdl;
}

}  // namespace

void* SdlLibrary::function(Which which, const char* name) {
    const Opened& lib = opened(which);
    if (!lib.handle) return nullptr;
    void* f = dlsym(lib.handle, name);
    if (!f) log("SDL: the library has no %s", name);
    return f;
}

// The text belongs to a static Opened, so the pointer outlives this call.
const char* SdlLibrary::problem(Which which) {
    return opened(which).problem.c_str();
}

}  // namespace stage
