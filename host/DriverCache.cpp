#include "host/DriverCache.h"

#include <cstdlib>
#include <filesystem>

namespace salon_host {

namespace {

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

void keepDriverCachesIn(const std::string& writable) {
    if (writable.empty()) return;
    const std::string folder = writable + "cache";
    // Linked programs are not kept (ProgramBinaryStore stays off): with Mesa's
    // software driver a program linked from its kept binary draws free play at
    // twice the frame time of one compiled from source (4.8 against 9.7 ms a
    // frame), for 7 ms saved once at start. The driver's own cache below gives
    // most of that start back without the cost.
    if (named("MESA_SHADER_CACHE_DIR") || named("MESA_GLSL_CACHE_DIR")) return;
    // When the folder cannot be made the driver keeps no cache at all, which
    // still writes nowhere else.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
}

}  // namespace salon_host
