/*
 * Resolves sound paths through FileUtils and limits volumes for the audio backends.
 */
#include "engine/audio/AudioPath.h"

#include "engine/io/FileUtils.h"

namespace stage {

std::string resolveAudioPath(const std::string& path) {
    return FileUtils::getInstance()->fullPathForFilename(path);
}

float clampVolume(float v) {
    // NaN fails every comparison, so the negated test catches it along with negative values.
    if (!(v > 0)) return 0;
    return v > 1 ? 1 : v;
}

}  // namespace stage
