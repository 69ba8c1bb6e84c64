#pragma once

#include <functional>

#include "engine/base/Geometry.h"

namespace stage {
class Node;
}

namespace showcase {

// Adds the effects part of the showcase to a layer: a scrolling list of rows
// (a table view that logs taps), sparkles from a particle emitter, an animated
// armature whose displays are replaced by the showcase's own pictures, a text
// box, a button that plays a sound and one that shows a message box. `at` maps fractions of the
// visible size to points.
void addShowcaseEffects(stage::Node* layer, const std::function<stage::Point(float, float)>& at);

}  // namespace showcase
