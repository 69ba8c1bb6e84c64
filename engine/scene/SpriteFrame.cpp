/*
 * Builds a frame that shares ownership of its texture; without a texture, init() fails and nothing
 * is stored.
 */
#include "engine/scene/SpriteFrame.h"

namespace stage {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return createAutoreleased<SpriteFrame>(texture, rect);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    texture_ = RefPtr<Texture2D>(texture);
    rect_ = rect;
    return true;
}

}  // namespace stage
