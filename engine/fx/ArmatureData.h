#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace stage {

// Plain data read from an armature file (docs/armature-format.md). Shared,
// immutable once parsed: armatures keep a shared_ptr so that unregistering a
// file never pulls data from under a running animation.

struct DisplayData {
    std::string image;
    Point anchor{0.5f, 0.5f};
    Point offset;
};

struct BoneData {
    std::string name;
    std::string parent;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    int z = 0;
    std::vector<DisplayData> displays;
};

// One key frame; values are relative to the bone's setup pose.
struct FrameData {
    int frame = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float opacity = 255;
    std::optional<int> display;  // absent: the key frame leaves the display alone
    bool tween = true;
    std::optional<int> tweenEasing;  // overrides the movement's easing for this segment
};

struct MovementData {
    std::string name;
    int duration = 1;  // frames
    int durationTo = 0;
    bool loop = true;
    int tweenEasing = 0;
    std::map<std::string, std::vector<FrameData>> bones;  // key frames sorted by frame
};

struct ArmatureData {
    std::string name;
    float frameRate = 60;
    std::vector<BoneData> bones;  // parents first
    std::vector<MovementData> movements;

    const BoneData* findBone(const std::string& name) const;
    // Index into movements, or -1.
    int findMovement(const std::string& name) const;
};

using ArmatureDataPtr = std::shared_ptr<const ArmatureData>;

// Reads the JSON text of an armature file. Malformed input gives an empty list
// and one log line naming the source; bad entries inside a good file are
// skipped with a log line each.
std::vector<ArmatureDataPtr> parseArmatureFile(const std::string& text, const std::string& source);

}  // namespace stage
