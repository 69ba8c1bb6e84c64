#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace stage {

// A rectangle of a texture (in texture pixels, origin at the picture's top
// left) that a sprite can show.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

}  // namespace stage
