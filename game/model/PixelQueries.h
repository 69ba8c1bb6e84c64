#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace stage {
class Node;
class RenderTexture;
}  // namespace stage

// Questions about what a node looks like as drawn, answered by drawing it
// into a 1 x 1 render texture with the point of interest on its one pixel.
// `point` is in the space of the node's parent (where its position lives);
// the node is drawn with its children and its own transform only.

// Whether the drawn alpha at the point is above 50. Answered on the CPU from
// the pictures' alpha (AlphaProbe) when the tree allows it, which costs
// microseconds where a read-back waits for the GPU; otherwise drawn.
bool isTouchedWithPixels(const stage::Point& point, stage::Node* node, stage::RenderTexture* probe);
// The same question, always drawn and read back.
bool isTouchedByReadBack(const stage::Point& point, stage::Node* node, stage::RenderTexture* probe);

// The pixel the node draws at the point, read back (premultiplied r, g, b, a).
stage::Color4B readBackPixel(const stage::Point& point, stage::Node* node,
                             stage::RenderTexture* probe);

// The drawn pixel (premultiplied r, g, b, a) at the point; zero without
// drawing when the point lies outside the node's bounding box.
stage::Color4B getColorWithTouchedPs(const stage::Point& point, stage::Node* node,
                                     stage::RenderTexture* probe);

// The share of pixels (0..1) whose four channels in `b` all lie within 10 of
// those in `a`; 0 for a missing texture, different sizes or pictures without alpha.
float compareTexture(stage::RenderTexture* a, stage::RenderTexture* b);
