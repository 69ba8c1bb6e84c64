/*
 * Tries the named picture first, then falls back to a blank sprite.
 */
#include "game/ui/PictureOrEmpty.h"

#include "engine/scene/Sprite.h"

stage::Sprite* pictureOrEmpty(const std::string& name) {
    if (stage::Sprite* sprite = stage::Sprite::create(name)) return sprite;
    return stage::Sprite::create();
}
