#pragma once

#include "engine/base/Geometry.h"

namespace stage {

// Shows a view's offscreen frame in a window: scaled to fit the window's
// drawable with its aspect ratio kept, centred on a dark surround, and window
// positions mapped back into frame pixels. Every call but windowToFrame needs
// the window's GL context current.
class FramePresenter {
public:
    FramePresenter() = default;
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Builds the program that copies the frame; false when the driver refuses it.
    bool init();
    void release();

    // Fits a frame of `frame` pixels into a drawable of `drawableW` x `drawableH`
    // pixels, shown as `windowW` x `windowH` window units (fewer than the pixels
    // on a high-density screen). An empty frame keeps the last fit.
    void fit(Size frame, int drawableW, int drawableH, int windowW, int windowH);
    // Window units (origin top left) to pixels of a frame of `frame` pixels,
    // through the last fit.
    Point windowToFrame(Point windowPoint, Size frame) const;
    // Clears the drawable and draws the frame's texture into its box.
    void draw(unsigned frameTexture) const;

private:
    unsigned program_ = 0;
    // Where the frame sits in the drawable, in drawable pixels.
    float boxX_ = 0, boxY_ = 0, boxW_ = 1, boxH_ = 1;
    int drawableW_ = 0, drawableH_ = 0;
    int windowW_ = 0, windowH_ = 0;
};

}  // namespace stage
