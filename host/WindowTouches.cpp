/*
 * Converts a pointer's position in two steps: window to frame, then the director's convertToGL()
 * to design units.
 */
#include "host/WindowTouches.h"

#include "engine/platform/WindowGLView.h"
#include "engine/scene/Director.h"

namespace salon_host {

stage::Point WindowTouches::toDesign(float x, float y) const {
    return stage::Director::getInstance()->convertToGL(window_.windowToFrame(stage::Point(x, y)));
}

}  // namespace salon_host
