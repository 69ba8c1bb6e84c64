#pragma once

#include "engine/scene/Sprite.h"

// A waiting picture in the frame view's tray: it knows the store's waiting
// slot it came from and where it rests in the tray.
class PhotoSprite : public stage::Sprite {
public:
    // Null when the picture cannot be loaded.
    static PhotoSprite* create(const char* file, int slot);

    int slot = 0;
    stage::Point homePosition;
    int homeZ = 0;
};
