#pragma once

#include <string>

namespace salon_host {

// What the GL driver builds for the game's shaders is kept on disk, so that a
// later start skips most of that work, and all of it inside the writable
// folder `writable` (ending in '/'), under `cache/`: the linked programs the
// start uses (`programs/`, ProgramBinaryStore) and the driver's own cache. Mesa
// puts its cache under the user's home (found from the password file,
// whatever $HOME says) unless told otherwise; a folder the environment names
// for it ($MESA_SHADER_CACHE_DIR, or the older $MESA_GLSL_CACHE_DIR) is kept.
// Called before the driver opens.
void keepDriverCachesIn(const std::string& writable);

}  // namespace salon_host
