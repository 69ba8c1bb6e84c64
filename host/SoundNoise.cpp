#include "host/SoundNoise.h"

#include <dlfcn.h>

namespace salon_host {

namespace {

// ALSA's error handler type, declared here so the host needs no ALSA headers:
// SDL loads the library at run time, and so do we.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceSoundLibraryNoise() {
    // Kept loaded: SDL opens the same library later and the handler must stay.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    auto setHandler =
        reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(dropAlsaMessage);
}

}  // namespace salon_host
