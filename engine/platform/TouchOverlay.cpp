#include "engine/platform/TouchOverlay.h"

#include "engine/scene/Director.h"

namespace stage {

TouchOverlay::~TouchOverlay() {
    setTouches(false);
}

void TouchOverlay::setTouches(bool on) {
    if (on == (registered_ != nullptr)) return;
    if (on) {
        registered_ = Director::getInstance()->getTouchDispatcher();
        registered_->addTargetedDelegate(this, priority_, true);
    } else {
        // Through the dispatcher we registered with: never recreates a Director.
        registered_->removeDelegate(this);
        registered_ = nullptr;
    }
}

void TouchOverlay::onExit() {
    setTouches(false);
    Node::onExit();
}

}  // namespace stage
