#pragma once

#include "game/bridge/CameraPictureListener.h"

namespace stage {
class Sprite;
}

// What the in-play menu reports to the screen that made it (and, as a camera
// listener, the host camera's picture). Every operation
// does nothing unless the screen overrides it.
class MainMenuDelegate : public CameraPictureListener {
public:
    virtual ~MainMenuDelegate() = default;

    virtual void callBackForHome() {}
    virtual void callBackForOpened() {}
    // A finger went down on the camera button: what the picture will need may
    // be asked for now.
    virtual void callBackForCameraPress() {}
    // The flash of the camera button has faded out: take the picture now.
    virtual void callBackForCamera() {}
    // The picture handed to the host camera (null: nothing to hand over).
    virtual stage::Sprite* callBackForMagic() { return nullptr; }
    virtual void callBackForMagicCancel() {}
};
