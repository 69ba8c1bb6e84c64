#pragma once

namespace stage {

// SDL and SDL_mixer are opened at the program's first call into them, not by
// the dynamic linker at its start: the two bring some sixty libraries of their
// own (display systems, sound servers, synthesisers), which a run without a
// window or sound never needs and every other run needs only once the window
// or the sound is wanted. The functions the engine and the host call are
// defined in SdlCalls.cpp and MixerCalls.cpp, each passing the call on to the
// library's own; with the library missing they fail as the library would.
class SdlLibrary {
public:
    enum class Which { Sdl, Mixer };

    // The library's function `name` (null when the library cannot be opened,
    // which is logged once, or lacks it).
    static void* function(Which which, const char* name);
    template <typename F>
    static F find(Which which, const char* name) {
        return reinterpret_cast<F>(function(which, name));
    }
    // Why the library could not be opened, for SDL_GetError; empty when it was.
    static const char* problem(Which which);
};

}  // namespace stage
