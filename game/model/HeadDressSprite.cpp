/*
 * Loads an ornament's picture by its number and hands it out autoreleased, or null when init
 * fails.
 */
#include "game/model/HeadDressSprite.h"

#include "engine/base/StringFormat.h"
#include "game/model/AlphaProbe.h"

std::string HeadDressSprite::fileName(int headdressIdx) {
    return stage::format("mosp_hd_%i.png", headdressIdx);
}

HeadDressSprite* HeadDressSprite::create(int headdressIdx) {
    // The static's initialiser runs once, so the type is registered before the first ornament is
    // made.
    static const bool known = (AlphaProbe::registerQuadSprite<HeadDressSprite>(), true);
    (void)known;
    auto* sprite = new HeadDressSprite();
    if (!sprite->init(fileName(headdressIdx))) {
        delete sprite;
        return nullptr;
    }
    sprite->headdressIdx = headdressIdx;
    sprite->locked = false;
    sprite->autorelease();
    return sprite;
}
