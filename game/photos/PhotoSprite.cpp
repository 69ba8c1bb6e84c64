/*
 * Builds a tray picture, deleting the half-made sprite and returning null when loading fails.
 */
#include "game/photos/PhotoSprite.h"

PhotoSprite* PhotoSprite::create(const char* file, int slot) {
    auto* sprite = new PhotoSprite();
    if (!file || !sprite->init(std::string(file))) {
        delete sprite;
        return nullptr;
    }
    sprite->slot = slot;
    sprite->autorelease();
    return sprite;
}
