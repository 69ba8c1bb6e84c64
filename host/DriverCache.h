#pragma once

#include <string>

namespace salon_host {

// The GL driver keeps the code it builds for shaders in a cache on disk, so
// that a second start skips most of that work. Mesa puts it under the user's
// home (found from the password file, whatever $HOME says) unless told
// otherwise; a run writes only into its own folder, so the cache goes to
// `cache/` inside the writable folder `writable` (ending in '/'). A folder the
// environment already names ($MESA_SHADER_CACHE_DIR, or the older
// $MESA_GLSL_CACHE_DIR) is kept. Called before the driver opens.
void keepDriverCacheIn(const std::string& writable);

}  // namespace salon_host
