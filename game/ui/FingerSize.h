#pragma once

#include "engine/base/Geometry.h"

// The least area, in design units, that a small button answers to: about a
// five-year-old's fingertip on a phone. Pictures keep their size; only the
// area that takes the touch grows (stage::MenuItem::setMinimumTouchSize).
inline constexpr stage::Size kFingerSize{88, 88};
