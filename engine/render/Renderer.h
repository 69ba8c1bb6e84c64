#pragma once

namespace stage {

// What the scene graph draws through. The GL implementation lives beside this
// header; nodes reach their drawing calls through it. Director calls
// beginFrame/endFrame around each visit of the running scene.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
};

}  // namespace stage
