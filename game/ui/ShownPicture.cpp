#include "game/ui/ShownPicture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

namespace {

// Frame pixels a picture texel covers when shown at `scale`, at most one.
float pixelsPerTexel(float scale) {
    const stage::Director* d = stage::Director::getInstance();
    return std::min(1.0f, scale * std::max(d->getScaleX(), d->getScaleY()));
}

int texels(float units, float perTexel) {
    return std::max(1, static_cast<int>(std::ceil(units * perTexel - 0.01f)));
}

}  // namespace

stage::Sprite* ShownPicture::make(stage::Sprite* picture, float scale) {
    if (!picture) return nullptr;
    const stage::Size own = picture->getContentSize();
    if (own.width <= 0 || own.height <= 0 || scale <= 0) return nullptr;
    const float perTexel = pixelsPerTexel(scale);
    const int w = texels(own.width, perTexel), h = texels(own.height, perTexel);
    stage::RenderTexture* canvas = stage::RenderTexture::create(w, h);
    if (!canvas) return nullptr;
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(picture, picture->transformAt({w * 0.5f, h * 0.5f}, w / own.width,
                                                   h / own.height, {0.5f, 0.5f}));
    canvas->end();

    stage::Sprite* shown = stage::Sprite::createWithTexture(canvas->getTexture());
    if (!shown) return nullptr;
    shown->setFlipY(true);
    shown->getTexture()->setAntiAliasTexParameters();
    shown->setAnchorPoint(picture->getAnchorPoint());
    shown->setScale(own.width * scale / w, own.height * scale / h);
    return shown;
}
