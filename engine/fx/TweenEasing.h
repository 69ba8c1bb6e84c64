#pragma once

namespace stage {

// Easing of armature key-frame segments; the numbering is part of the armature
// file format (docs/armature-format.md). Unknown values are linear.
float applyTweenEasing(int easing, float t);

// Values that ask for the movement's own easing.
inline bool isDefaultTweenEasing(int easing) {
    return easing == -1 || easing >= 10000;
}

}  // namespace stage
