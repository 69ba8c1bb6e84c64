#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// An ornament placed on the princess's hair ("mosp_hd_%i.png"). A locked one
// stays where it is when the player drags over it.
class HeadDressSprite : public stage::Sprite {
public:
    static HeadDressSprite* create(int headdressIdx);
    static std::string fileName(int headdressIdx);

    int getHeaddressIdx() const { return headdressIdx; }
    bool isLocked() const { return locked; }
    void setLocked(bool on) { locked = on; }

    int32_t headdressIdx = 0;
    bool locked = false;
};
