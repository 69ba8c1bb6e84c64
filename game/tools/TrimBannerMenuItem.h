#pragma once

#include <cstdint>

#include "engine/scene/MenuItemSprite.h"

// The trim banner's buttons that keep stepping while held.
enum Trim_type : int32_t {
    Trim_none = 0,
    Trim_rotateLeft = 1,
    Trim_rotateRight = 2,
    Trim_zoomIn = 3,
    Trim_zoomOut = 4,
};

// A banner button that edits the banner's headdress (the user object of the
// menu's parent): one step when tapped; held, one step every 0.1 s after the
// press and one more when the finger lifts on it.
class TrimBannerMenuItem : public stage::MenuItemSprite {
public:
    static constexpr float kRepeatSeconds = 0.1f;
    static constexpr float kRotateStep = 3.0f;
    static constexpr float kZoomStep = 0.1f;
    static constexpr float kMaxScale = 1.6f;
    static constexpr float kMinScale = 0.4f;

    static TrimBannerMenuItem* create(const char* normal, const char* selected,
                                      const char* disabled, Trim_type type);

    void activate() override;
    void selected() override;
    void unselected() override;

    // One step on the banner's headdress; nothing when there is none.
    void todoHander();

    Trim_type getTrimType() const { return trimType; }
    float getStep() const { return step; }

private:
    Trim_type trimType = Trim_none;
    float step = 0;
};
