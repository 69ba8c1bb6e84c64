#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"
#include "game/ui/SpringMenuItem.h"

namespace stage {
class FiniteTimeAction;
}

// The game's modal dialog: a black layer at a fixed dimming over the whole
// screen that takes every touch before the screen below it, pops in from a
// little larger than full size and pops out the same way before it removes
// itself. Its buttons refuse a press that follows the previous one too soon.
// It shows a couple of frames after it is built, once its pictures are on the
// GPU: they decode on the worker pool and are uploaded a few at a time, so the
// frame of the tap neither waits for them nor uploads them all.
class Dialog : public stage::LayerColor {
public:
    static constexpr int kTouchPriority = -138;
    static constexpr uint8_t kDimming = 135;
    static constexpr double kButtonInterval = SpringMenuItem::kButtonInterval;
    static constexpr float kPopScale = 1.1f;
    static constexpr float kPopSeconds = 0.2f;
    // Frames from the pop-in's start to the dialog showing, and the texels
    // uploaded in each of them (a few milliseconds of copying).
    static constexpr int kFramesToShow = 3;
    static constexpr int64_t kUploadTexelsPerFrame = 3 << 18;

    // Nothing below an open dialog reacts.
    bool touchBegan(stage::Touch*) override { return true; }
    // Whether the pop-in has shown the dialog yet.
    bool isShowing() const { return !pop_; }

protected:
    // The dimmed layer, taking and swallowing touches at the dialog priority.
    bool initDialog();
    // From kPopScale to full size, then `then` in order: hidden (yet taking
    // touches) for kFramesToShow frames while its pictures are uploaded,
    // then shown. Always the same frames, however fast the pictures decode.
    void popIn(std::initializer_list<stage::FiniteTimeAction*> then = {});
    // Marks the dialog closing; false when it already was.
    bool startClosing();
    bool isClosing() const { return closing_; }
    // Back to kPopScale, then the dialog removes itself.
    void popOut();

private:
    void waitForPictures();

    bool closing_ = false;
    stage::RefPtr<stage::FiniteTimeAction> pop_;  // until the dialog shows
    unsigned long poppedAt_ = 0;                  // the Director's frame
};
