#pragma once

#include "host/Script.h"
#include "host/WindowTouches.h"

namespace stage {
class WindowGLView;
}

namespace salon_host {

// Turns the window's events into what a phone would send: the left mouse
// button is one finger, Escape, Backspace and the "back" key are the back
// key, typed text goes to the focused text box, and minimising or leaving
// the window sends the game to the background.
class WindowEvents {
public:
    WindowEvents(stage::WindowGLView& window, ScriptHost& host)
        : touches_(window, host), host_(host) {}
    // Handles every waiting event; false once the window is closed.
    bool poll();

private:
    WindowTouches touches_;
    ScriptHost& host_;
    bool mouseDown_ = false;
};

}  // namespace salon_host
