/*
 * Stretches a picture over a box by cutting it into nine sprites that share one texture. init
 * creates the slices as children, and layout then gives them their texture rectangles, positions
 * and scales. layout runs again whenever the cap insets or the content size change, working
 * everything out afresh from those two and the texture size. Colour and opacity are copied to the
 * slices by the setters.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace stage {

Scale9Sprite::Scale9Sprite() = default;
Scale9Sprite::~Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return createAutoreleased<Scale9Sprite>(file);
}

Scale9Sprite* Scale9Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleased<Scale9Sprite>(texture);
}

bool Scale9Sprite::init(const std::string& file) {
    // A failed load needs no check here, because the texture overload rejects null.
    return init(TextureCache::getInstance()->addImage(file));
}

bool Scale9Sprite::init(Texture2D* texture) {
    if (!texture || !Node::init()) return false;
    texture_ = RefPtr<Texture2D>(texture);
    Size s = texture->getContentSize();
    insets_ = Rect(s.width / 3, s.height / 3, s.width / 3, s.height / 3);
    setAnchorPoint({0.5f, 0.5f});
    for (auto& slice : slices_) {
        slice = Sprite::createWithTexture(texture);
        addChild(slice);
    }
    Node::setContentSize(s);
    layout();
    return true;
}

Texture2D* Scale9Sprite::getTexture() const {
    return texture_.get();
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    insets_ = insets;
    layout();
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    setContentSize(size);
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    layout();
}

void Scale9Sprite::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    for (Node* s : slices_)
        if (s) s->setOpacity(o);
}

void Scale9Sprite::setColor(const Color3B& c) {
    Node::setColor(c);
    for (Node* s : slices_)
        if (s) s->setColor(c);
}

void Scale9Sprite::layout() {
    // A size or insets set before init has stored the texture are kept but place nothing, as there
    // are no slices yet.
    if (!texture_) return;
    Size tex = texture_->getContentSize();
    // Column and row edges in texture pixels (rows from the top) ...
    float tx[4] = {0, insets_.getMinX(), insets_.getMaxX(), tex.width};
    float ty[4] = {0, insets_.getMinY(), insets_.getMaxY(), tex.height};
    // ... and in the node (rows from the bottom); corners shrink when the box is small.
    float left = tx[1], right = tex.width - tx[2], top = ty[1], bottom = tex.height - ty[2];
    // With left and right caps of 10 pixels each and a box 12 wide, kx is 12 / 20 = 0.6: each cap
    // takes 6 units and the centre column gets no width. The inner max avoids dividing by zero
    // when there are no caps.
    float kx = std::min(1.0f, contentSize_.width / std::max(1.0f, left + right));
    float ky = std::min(1.0f, contentSize_.height / std::max(1.0f, top + bottom));
    float nx[4] = {0, left * kx, contentSize_.width - right * kx, contentSize_.width};
    float ny[4] = {contentSize_.height, contentSize_.height - top * ky, bottom * ky, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            auto* s = static_cast<Sprite*>(slices_[row * 3 + col]);
            Rect src(tx[col], ty[row], tx[col + 1] - tx[col], ty[row + 1] - ty[row]);
            s->setTextureRect(src);
            s->setAnchorPoint({0, 0});
            // Texture rows run down while node y runs up, so ny falls as the row index grows and a
            // slice's lower edge is ny[row + 1].
            s->setPosition(nx[col], ny[row + 1]);
            float w = nx[col + 1] - nx[col], h = ny[row] - ny[row + 1];
            // A centre slice 30 pixels wide that must fill 90 units gets scale 3. An empty source
            // side gets scale 0 instead of a division by zero, and the slice is hidden below.
            s->setScale(src.size.width > 0 ? w / src.size.width : 0,
                        src.size.height > 0 ? h / src.size.height : 0);
            s->setVisible(w > 0 && h > 0 && src.size.width > 0 && src.size.height > 0);
        }
    }
}

}  // namespace stage
