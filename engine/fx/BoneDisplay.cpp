#include "engine/fx/BoneDisplay.h"

#include "engine/scene/Sprite.h"

namespace stage {

Node* createBoneDisplay(const DisplayData& data) {
    if (data.image.empty()) return nullptr;
    Sprite* sprite = Sprite::create(data.image);  // logs when the picture is missing
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(data.anchor);
    sprite->setPosition(data.offset);
    return sprite;
}

}  // namespace stage
