#pragma once

#include "engine/base/Geometry.h"

namespace stage {

class Renderer;

// Limits drawing to a rectangle of the current target (design units), inside
// any clip already in force; pops restore the previous one.
void pushClipRect(Renderer& r, const Rect& rect);
void popClipRect(Renderer& r);

}  // namespace stage
