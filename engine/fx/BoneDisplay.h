#pragma once

#include "engine/fx/ArmatureData.h"

namespace stage {

class Node;

// The node shown for a display named in an armature file: a sprite of the
// picture, anchored and offset as the file says. Autoreleased; null (one log
// line) when the picture cannot be loaded.
Node* createBoneDisplay(const DisplayData& data);

}  // namespace stage
