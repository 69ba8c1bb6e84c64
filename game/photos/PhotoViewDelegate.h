#pragma once

// What the frame view tells the screen that opened it. Empty by default.
class PhotoViewDelegate {
public:
    virtual ~PhotoViewDelegate() = default;

    // The view has closed; `changed` when a new picture was hung in the frame.
    virtual void onPhotoViewClose(int /*frameIdx*/, bool /*changed*/) {}
};
