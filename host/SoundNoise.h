#pragma once

namespace salon_host {

// The sound library's ALSA back end prints its own lines to stderr for every
// device it cannot open (eight of them on a machine without sound). The
// host says "no sound device" once itself, so it hands ALSA a handler that
// drops them. Does nothing where ALSA is not installed.
void silenceSoundLibraryNoise();

}  // namespace salon_host
