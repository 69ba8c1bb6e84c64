#include "game/ui/ShownPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

// Marks the child that holds a shrunk sprite's picture.
constexpr int kShownTag = 0x5e0e;

bool upright(const stage::AffineTransform& t) {
    return std::fabs(t.b) < 1e-5f && std::fabs(t.c) < 1e-5f && t.a > 0 && t.d > 0;
}

// The sprite shows no picture any more; neither does the cache keep it when
// the sprite was all that showed it.
void letGo(stage::Sprite* sprite) {
    stage::RefPtr<stage::Texture2D> texture(sprite->getTexture());
    sprite->setTexture(nullptr);
    // Held here and by the cache only.
    if (texture && texture->getReferenceCount() == 2)
        stage::TextureCache::getInstance()->removeTexture(texture.get());
}

}  // namespace

bool ShownPicture::shrink(stage::Sprite* sprite, std::initializer_list<stage::Node*> live) {
    return shrinkWith(sprite, std::vector<stage::Node*>(live));
}

bool ShownPicture::shrinkOwnPicture(stage::Sprite* sprite) {
    if (!sprite) return false;
    const auto& children = sprite->getChildren();
    return shrinkWith(sprite, std::vector<stage::Node*>(children.begin(), children.end()));
}

bool ShownPicture::shrinkWith(stage::Sprite* sprite, const std::vector<stage::Node*>& live) {
    if (!sprite || !sprite->getTexture() || sprite->getChildByTag(kShownTag)) return false;
    const stage::Size own = sprite->getContentSize();
    if (own.width <= 0 || own.height <= 0) return false;
    const stage::AffineTransform toWorld = sprite->nodeToWorldTransform();
    if (!upright(toWorld)) return false;

    // World (design) units to frame pixels, as the screen maps them.
    const stage::Director* d = stage::Director::getInstance();
    const stage::Rect viewport = d->getViewportRect();
    const stage::AffineTransform toFrame{d->getScaleX(),   0, 0, d->getScaleY(), viewport.origin.x,
                                         viewport.origin.y};
    const stage::AffineTransform toPixels = toWorld.concat(toFrame);
    const stage::Point low = toPixels.apply(stage::Point(0, 0));
    const stage::Point high = toPixels.apply(stage::Point(own.width, own.height));
    const float x0 = std::floor(low.x), y0 = std::floor(low.y);
    const int w = static_cast<int>(std::ceil(high.x) - x0);
    const int h = static_cast<int>(std::ceil(high.y) - y0);
    const stage::Rect texels = sprite->getTextureRect();
    std::vector<stage::Node*> drawn;
    for (stage::Node* child : sprite->getChildren())
        if (child->isVisible() && std::find(live.begin(), live.end(), child) == live.end())
            drawn.push_back(child);
    if (w <= 0 || h <= 0 ||
        static_cast<double>(w) * h >= static_cast<double>(texels.size.width) * texels.size.height)
        return false;
    // An opaque picture that covers whole pixels draws an opaque texture,
    // which the renderer then draws without blending and lets hide what
    // lies under it, as it did the picture.
    const bool opaque = drawn.empty() && sprite->getTexture()->isOpaque() &&
                        sprite->getDisplayedOpacity() == 255 && low.x == x0 && low.y == y0 &&
                        high.x == std::ceil(high.x) && high.y == std::ceil(high.y);

    // Drawn as the screen draws it, the box's corner at the origin, without
    // what stays live.
    std::vector<stage::Node*> hidden;
    for (stage::Node* n : live)
        if (n && n->isVisible()) {
            n->setVisible(false);
            hidden.push_back(n);
        }
    stage::RenderTexture* canvas = stage::RenderTexture::create(w, h);
    if (canvas) {
        canvas->beginWithClear(0, 0, 0, 0);
        canvas->drawNode(sprite, toPixels.concat(stage::AffineTransform::translation(-x0, -y0)));
        canvas->end();
    }
    for (stage::Node* n : hidden) n->setVisible(true);
    stage::Sprite* shown =
        canvas ? stage::Sprite::createWithTexture(canvas->getTexture()) : nullptr;
    if (!shown) return false;

    for (stage::Node* child : drawn) {
        child->setVisible(false);
        if (auto* picture = dynamic_cast<stage::Sprite*>(child)) letGo(picture);
    }
    letGo(sprite);

    // One texel a frame pixel, on the frame's pixels.
    shown->setFlipY(true);
    shown->getTexture()->setAntiAliasTexParameters();
    if (opaque) shown->getTexture()->setAlphaMask({});
    shown->setAnchorPoint(stage::Point(0, 0));
    const stage::AffineTransform fromPixels = toPixels.invert();
    shown->setPosition(fromPixels.apply(stage::Point(x0, y0)));
    shown->setScale(1 / toPixels.a, 1 / toPixels.d);
    // Drawn where the sprite's own picture was: after the children below it
    // (also those added later), before those on its level or above, which
    // arrive again after it in their order.
    std::vector<stage::Node*> level;
    for (stage::Node* child : sprite->getChildren())
        if (child->getZOrder() == 0) level.push_back(child);
    sprite->addChild(shown, 0, kShownTag);
    for (stage::Node* child : level) sprite->reorderChild(child, 0);
    return true;
}

bool ShownPicture::grow(stage::Sprite* sprite) {
    stage::Node* shown = sprite ? sprite->getChildByTag(kShownTag) : nullptr;
    if (!shown) return false;
    sprite->removeChild(shown);
    return true;
}

stage::Sprite* ShownPicture::showing(stage::Sprite* sprite) {
    if (!sprite) return nullptr;
    if (auto* shown = dynamic_cast<stage::Sprite*>(sprite->getChildByTag(kShownTag))) return shown;
    return sprite->getTexture() ? sprite : nullptr;
}
