#pragma once

#include <memory>

#include "engine/base/Geometry.h"

namespace stage {

class FrameBuffer;
class Image;
class Renderer;

// The device's screen: a GL context plus the frame every scene is drawn into.
// The frame is an offscreen picture of the device's frame size in both modes,
// so screenshots read the same pixels a window shows; a window then presents
// it scaled to fit.
class GLView {
public:
    virtual ~GLView();

    virtual bool isHeadless() const = 0;
    virtual void makeCurrent() = 0;
    // Shows the frame (a window scales it into its drawable and swaps).
    virtual void present() = 0;

    // Frame size in pixels.
    Size getFrameSize() const { return frameSize_; }
    FrameBuffer* getFrameBuffer() const { return frame_.get(); }
    // The frame as an upright opaque picture (row 0 at the top); autoreleased.
    Image* readFrame() const;
    // Points `renderer` (the Director's) at this view's frame: the frames it
    // draws land where present() and readFrame() find them.
    void drawThrough(Renderer& renderer);

    // Whether the space-separated `list` (an extension string) holds `name`.
    static bool listHas(const char* list, const char* name);

    // Made before the driver opens and ended once the context is current: asks
    // a Mesa driver to run GL calls on a command thread of its own (a frame's
    // triangle set-up and its many draws then leave the game's thread). Left
    // as it is when the environment already says (mesa_glthread=false turns it
    // off); other drivers never read it. Mesa prints a notice for an option
    // the environment sets; the option is ours, not the user's, so the notice
    // is quieted (MESA_DEBUG=silent) while the driver opens, and only then:
    // the driver's other notices stay as the user's environment has them.
    // Views hold one while they open the driver. A caller that starts threads
    // meanwhile holds one from before they start (the views' own then add
    // nothing): adding a name to the environment may move its array, and a
    // thread reading the old one reads freed memory.
    class DriverOpening {
    public:
        DriverOpening();
        ~DriverOpening();
        DriverOpening(const DriverOpening&) = delete;
        DriverOpening& operator=(const DriverOpening&) = delete;

    private:
        bool quieted_ = false;
    };

protected:
    GLView();
    // With the new context current: hands the driver's program binary calls,
    // when it has them, to the ProgramBinaryStore. `lookup` finds a GL entry
    // point by name.
    static void offerProgramBinaries(void* (*lookup)(const char* name));
    // Builds the frame the Director's renderer is pointed at (drawThrough).
    bool createFrame(int width, int height);
    void destroyFrame();

    Size frameSize_;
    std::unique_ptr<FrameBuffer> frame_;
};

}  // namespace stage
