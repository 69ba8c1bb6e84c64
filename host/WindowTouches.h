#pragma once

#include "host/Script.h"

namespace stage {
class WindowGLView;
}

namespace salon_host {

// A window's pointers handed to the host as a phone's fingers: a position in
// window units (origin top left) goes through the window's letterbox into
// the frame and on to design units.
class WindowTouches {
public:
    WindowTouches(stage::WindowGLView& window, ScriptHost& host) : window_(window), host_(host) {}

    void began(int finger, float x, float y) { host_.touchBegan(finger, toDesign(x, y)); }
    void moved(int finger, float x, float y) { host_.touchMoved(finger, toDesign(x, y)); }
    void ended(int finger, float x, float y) { host_.touchEnded(finger, toDesign(x, y)); }

private:
    stage::Point toDesign(float x, float y) const;

    stage::WindowGLView& window_;
    ScriptHost& host_;
};

}  // namespace salon_host
