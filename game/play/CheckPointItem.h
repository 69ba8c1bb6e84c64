#pragma once

#include "engine/scene/Sprite.h"

// One tile of the level select: the level's title in a frame, its best stars
// on a bar above it, and a grey mask while the level is locked. The first
// level without stars is open and pulses.
class CheckPointItem : public stage::Sprite {
public:
    static constexpr int kLevels = 18;
    static constexpr int kPerPage = 6;
    static constexpr int kMaskTag = 77;

    static CheckPointItem* create(int level);
    virtual bool initWithIdx(int level);

    // The best stars stored for a level, always within 0..3.
    static int storedStars(int level);

    void refreshContent();
    // Opens the tile; the first time for a level after the first, with the
    // unlock effect. Returns the tile's page (1..3) when the effect plays, else 0.
    int enableNextLvl();
    void removeMask();
    void runTip();
    void effect();
    void setSel(bool on);

    int32_t itemIdx = 0;
    bool isEnabled = false;
};
