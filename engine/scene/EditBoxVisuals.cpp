/*
 * Builds the two child nodes of an edit box and returns null when there is nothing to show, which
 * callers must check before adding them.
 */
#include "engine/scene/EditBoxVisuals.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

namespace stage {

namespace {
constexpr float kTextInset = 10;  // left margin of the text inside the box
}

Node* createEditBoxBackground(const std::string& picture, const Size& size) {
    if (picture.empty()) return nullptr;
    Scale9Sprite* bg = Scale9Sprite::create(picture);
    if (!bg) return nullptr;
    // Anchored at its corner so that it covers the box exactly from the origin.
    bg->setAnchorPoint({0, 0});
    bg->setPosition(0, 0);
    bg->setPreferredSize(size);
    return bg;
}

Node* createEditBoxLabel(const std::string& text, const EditBoxTextStyle& style, const Size& box) {
    if (text.empty()) return nullptr;
    std::string font = style.font.empty() ? "Helvetica" : style.font;
    Label* label = Label::create(text, font, style.size);
    if (!label) return nullptr;
    label->setColor(style.color);
    // The left middle is the fixed point, so longer text grows to the right; in a box 60 high it
    // sits at (10, 30).
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(kTextInset, box.height * 0.5f);
    return label;
}

}  // namespace stage
