#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace stage {
class Sprite;
}

// A picture's texels held deflated in memory while a smaller copy of it
// shows, and given back exactly as they were when something must be drawn
// from the picture at its own size (a photo kept or shared). A photo of the
// screen takes a few hundred kilobytes this way where its texture took the
// screen's every texel.
class PackedPicture {
public:
    // Reads the sprite's picture (its texture's rectangle) back from the GPU
    // and deflates it on the worker pool: deflating a screen-sized photo takes
    // a whole frame's time, and the menu that packs it is opening. False,
    // holding nothing, when it cannot be read.
    bool pack(const stage::Sprite* picture);
    bool empty() const;
    // A new sprite (autoreleased) showing the same texels the way the packed
    // one showed them (filtering, flips), at the packed sprite's scale,
    // anchor and position; null when empty or the texture cannot be made.
    stage::Sprite* unpack() const;
    // Starts inflating the texels on the worker pool for an unpack() soon
    // after (a button that keeps or shares the picture pressed), which then
    // only uploads them.
    void unpackAhead();
    size_t packedBytes() const;

private:
    class Deflating;
    class Inflating;
    const std::vector<unsigned char>& bytes() const;

    std::shared_ptr<Deflating> job_;
    mutable std::shared_ptr<Inflating> ahead_;  // taken by the next unpack()
    int width_ = 0, height_ = 0;
    bool smooth_ = true, flipX_ = false, flipY_ = false;
    float scaleX_ = 1, scaleY_ = 1, anchorX_ = 0.5f, anchorY_ = 0.5f, x_ = 0, y_ = 0;
};
