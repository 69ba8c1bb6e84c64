#pragma once

#include <string>

namespace stage {

// Full path of a sound file: absolute paths must exist as they are, others are
// looked up through FileUtils. "" when the file is nowhere.
std::string resolveAudioPath(const std::string& path);
// A volume brought into 0..1 (NaN becomes 0).
float clampVolume(float v);

}  // namespace stage
