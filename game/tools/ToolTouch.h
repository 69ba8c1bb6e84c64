#pragma once

#include "engine/base/Geometry.h"

// How far a finger must travel before the shelf or the detail panel reads its
// move as a flick or a drag-out rather than a tap.
constexpr float kToolFlickInches = 0.04375f;

// The length of a movement in design units, measured in inches on the device:
// through the mean of the display's two scale factors and its dots per inch.
float touchDistanceInInches(const stage::Point& delta);
