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
    bg->setAnchorPoint({0, 0});
    bg->setPosition(0, 0);
    bg->setPreferredSize(size);
    return bg;
}

Node* createEditBoxLabel(const std::string& text, const EditBoxTextStyle& style, const Size& box) {
    if (text.empty()) return nullptr;
    std::string font = style.font.empty() ? "Helvetica" : style.font;
    Size area{std::max(1.0f, box.width - 2 * kTextInset), box.height};
    Label* label =
        Label::create(text, font, style.size, area, TextHAlign::Left, TextVAlign::Center);
    if (!label) return nullptr;
    label->setColor(style.color);
    label->setAnchorPoint({0, 0});
    label->setPosition(kTextInset, 0);
    return label;
}

}  // namespace stage
