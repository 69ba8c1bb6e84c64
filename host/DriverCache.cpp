#include "host/DriverCache.h"

#include <cstdlib>
#include <filesystem>

namespace salon_host {

void keepDriverCacheIn(const std::string& writable) {
    for (const char* name : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR"})
        if (const char* named = std::getenv(name); named && *named) return;
    if (writable.empty()) return;
    const std::string folder = writable + "cache";
    // When the folder cannot be made the driver keeps no cache at all, which
    // still writes nowhere else.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
}

}  // namespace salon_host
