#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/scene/LayerColor.h"
#include "game/ui/SpringMenuItem.h"

namespace stage {
class FiniteTimeAction;
}

// The game's modal dialog: a black layer at a fixed dimming over the whole
// screen that takes every touch before the screen below it, pops in from a
// little larger than full size and pops out the same way before it removes
// itself. Its buttons refuse a press that follows the previous one too soon.
class Dialog : public stage::LayerColor {
public:
    static constexpr int kTouchPriority = -138;
    static constexpr uint8_t kDimming = 135;
    static constexpr double kButtonInterval = SpringMenuItem::kButtonInterval;
    static constexpr float kPopScale = 1.1f;
    static constexpr float kPopSeconds = 0.2f;

    // Nothing below an open dialog reacts.
    bool touchBegan(stage::Touch*) override { return true; }

protected:
    // The dimmed layer, taking and swallowing touches at the dialog priority.
    bool initDialog();
    // From kPopScale to full size, then `then` in order.
    void popIn(std::initializer_list<stage::FiniteTimeAction*> then = {});
    // Marks the dialog closing; false when it already was.
    bool startClosing();
    bool isClosing() const { return closing_; }
    // Back to kPopScale, then the dialog removes itself.
    void popOut();

private:
    bool closing_ = false;
};
