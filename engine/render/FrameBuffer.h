#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace stage {

class Image;

// A GL framebuffer object drawing into an RGBA8 texture of a fixed size.
class FrameBuffer {
public:
    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // False (one log line) when GL cannot make a complete framebuffer.
    bool init(int width, int height);

    unsigned getName() const { return fbo_; }
    Texture2D* getTexture() const { return texture_.get(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

    // The pixels as GL holds them: row 0 is the bottom row (design y 0..1).
    // Premultiplied RGBA. Rebinds the framebuffer that was bound before.
    bool readPixels(Image& into, int x, int y, int width, int height) const;
    Image* readPixels(int x, int y, int width, int height) const;  // autoreleased, null on failure

private:
    unsigned fbo_ = 0;
    RefPtr<Texture2D> texture_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace stage
