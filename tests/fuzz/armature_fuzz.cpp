// The armature files' JSON reader.
#include <cstdint>
#include <string>

#include "engine/fx/ArmatureData.h"

// Looks up each movement by its own parsed name; results are dropped, since only a crash or
// sanitizer report matters here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto armatures = stage::parseArmatureFile(text, "fuzz");
    for (const auto& a : armatures)
        for (const auto& m : a->movements) (void)a->findMovement(m.name);
    return 0;
}
