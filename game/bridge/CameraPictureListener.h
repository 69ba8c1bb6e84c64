#pragma once

namespace stage {
class Sprite;
}

// What a screen of the running scene implements to receive the host camera's
// picture; the bridge looks for it among the scene's children, so it needs to
// know nothing of the screens above it.
class CameraPictureListener {
public:
    virtual ~CameraPictureListener() = default;

    // The host camera's picture came back.
    virtual void callBackForMagicOK(stage::Sprite*) {}
};
