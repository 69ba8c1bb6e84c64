/*
 * Adds the overlay to the touch dispatcher and removes it again; registered_ doubles as the on/off
 * state, so asking twice for the same state changes nothing.
 */
#include "host/TouchOverlay.h"

#include "engine/scene/Director.h"

namespace salon_host {

void TouchOverlay::setTouches(bool on) {
    if (on == (registered_ != nullptr)) return;
    if (on) {
        registered_ = stage::Director::getInstance()->getTouchDispatcher();
        registered_->addTargetedDelegate(this, priority_, true);
    } else {
        registered_->removeDelegate(this);
        registered_ = nullptr;
    }
}

void TouchOverlay::onExit() {
    setTouches(false);
    stage::Node::onExit();
}

}  // namespace salon_host
