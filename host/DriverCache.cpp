#include "host/DriverCache.h"

#include <cstdlib>
#include <filesystem>

#include "engine/render/ProgramBinaryStore.h"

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
    // Linked programs are kept for the start only: the first frame's program
    // links from its binary without starting the driver's GLSL compiler (about
    // 7 ms), and the host compiles it from source a few frames later, since
    // with Mesa's software driver a program linked from its binary draws free
    // play at twice the frame time.
    stage::ProgramBinaryStore::getInstance()->setFolder(folder + "/programs/");
    if (named("MESA_SHADER_CACHE_DIR") || named("MESA_GLSL_CACHE_DIR")) return;
    // When the folder cannot be made the driver keeps no cache at all, which
    // still writes nowhere else.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
}

}  // namespace salon_host
