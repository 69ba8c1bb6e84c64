#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace stage {

class Node;

struct EditBoxTextStyle {
    std::string font;  // "" = the engine's default font
    float size = 20;
    Color3B color;
};

// The stretched background of an edit box (null without a picture) and the
// label showing its text, placed left-aligned and vertically centred in a box
// of the given size. Both autoreleased.
Node* createEditBoxBackground(const std::string& picture, const Size& size);
Node* createEditBoxLabel(const std::string& text, const EditBoxTextStyle& style, const Size& box);

}  // namespace stage
