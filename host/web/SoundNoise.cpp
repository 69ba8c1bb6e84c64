#include "host/SoundNoise.h"

namespace salon_host {

// A page's sound goes through the browser, which prints nothing of its own.
void silenceSoundLibraryNoise() {}

}  // namespace salon_host
