#pragma once

#include "engine/base/Ref.h"

// Receives the host camera's answer (a picture path) and hands the picture to
// the screen of the running scene that listens for it (a
// `CameraPictureListener`). One is made
// on the first camera request and kept for the run.
class CameraCallBackObject : public stage::Ref {
public:
    CameraCallBackObject() = default;
    ~CameraCallBackObject() override = default;

    void sendCameraResult(int tag, const char* path);
};
