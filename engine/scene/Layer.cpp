#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace stage {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

Layer::~Layer() {
    // Normally done by onExit; a layer destroyed while registered (its tree torn
    // down without exit) must still not leave a dangling handler behind.
    unregisterTouches();
    unregisterKeypad();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point{0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    if (!running_) return;
    if (on) {
        registerTouches();
    } else {
        unregisterTouches();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    // Updated in place: the layer keeps its rank among equal priorities (behind
    // the menus registered after it) and any touch it holds.
    if (touchRegistered_) registerWithTouchDispatcher();
}

void Layer::setSwallowsTouches(bool on) {
    if (swallowsTouches_ == on) return;
    swallowsTouches_ = on;
    // Updated in place: the layer keeps its rank among equal priorities (behind
    // the menus registered after it) and any touch it holds.
    if (touchRegistered_) registerWithTouchDispatcher();
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                       swallowsTouches_);
}

void Layer::setKeypadEnabled(bool on) {
    if (keypadEnabled_ == on) return;
    keypadEnabled_ = on;
    if (!running_) return;
    if (on) {
        registerKeypad();
    } else {
        unregisterKeypad();
    }
}

void Layer::onEnter() {
    // Registered before the children enter, so that among equal priorities the
    // menus and layers it contains are asked before it.
    if (touchEnabled_) registerTouches();
    if (keypadEnabled_) registerKeypad();
    Node::onEnter();
}

void Layer::onExit() {
    unregisterTouches();
    unregisterKeypad();
    Node::onExit();
}

void Layer::registerTouches() {
    if (touchRegistered_) return;
    registerWithTouchDispatcher();
    touchRegistered_ = Director::getInstance()->getTouchDispatcher();
}

void Layer::unregisterTouches() {
    if (!touchRegistered_) return;
    touchRegistered_->removeDelegate(this);
    touchRegistered_ = nullptr;
}

void Layer::registerKeypad() {
    if (keypadRegistered_) return;
    keypadRegistered_ = Director::getInstance()->getKeypadDispatcher();
    keypadRegistered_->addDelegate(this);
}

void Layer::unregisterKeypad() {
    if (!keypadRegistered_) return;
    keypadRegistered_->removeDelegate(this);
    keypadRegistered_ = nullptr;
}

}  // namespace stage
