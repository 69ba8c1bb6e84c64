/*
 * Applies effects that take no time, such as showing, moving, flipping or removing a target, or
 * calling a function. Whoever runs such an action starts it, steps it once and then finds it done;
 * the step calls update(), where the effect lives. The effects read the target at that moment and
 * skip their work, or pass null to a node callback, when there is none. Reverses are fixed
 * opposites, since no action here records the state it changes.
 */
#include "engine/action/ActionInstant.h"

#include "engine/action/ActionTarget.h"
#include "engine/action/Flippable.h"
#include "engine/base/Log.h"

namespace stage {

void ActionInstant::startWithTarget(ActionTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared on each start so that the same object can be run again, for example by a repeating
    // parent.
    done_ = false;
}

void ActionInstant::step(float) {
    update(1.0f);
    // Set after the effect, so code called from update() still sees isDone() as false. Nothing
    // here blocks a second step, which would apply the effect again; the caller must check
    // isDone() in between.
    done_ = true;
}

// --- Show / Hide / Place ----------------------------------------------------

Show* Show::create() {
    return createAutoreleased<Show>();
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    // The earlier visibility is not remembered: the reverse hides the target even if it was
    // already visible before Show ran.
    return Hide::create();
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Place* Place::create(const Point& position) {
    return createAutoreleased<Place>(position);
}

bool Place::init(const Point& position) {
    position_ = position;
    return true;
}

Place* Place::clone() const {
    return create(position_);
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

// --- RemoveSelf -------------------------------------------------------------

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    // The ActionManager keeps the node retained while this runs, so removing it
    // from its parent cannot free it here.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

// --- FlipX / FlipY ----------------------------------------------------------

namespace {

Flippable* flippable(ActionTarget* target, const char* what) {
    // This cast crosses from one base to another and succeeds only if the object itself also
    // implements Flippable. A null target gives null as well, but without a log line.
    auto* f = dynamic_cast<Flippable*>(target);
    if (!f && target) log("%s: the target cannot be flipped", what);
    return f;
}

}  // namespace

FlipX* FlipX::create(bool flipped) {
    return createAutoreleased<FlipX>(flipped);
}

bool FlipX::init(bool flipped) {
    flipped_ = flipped;
    return true;
}

FlipX* FlipX::clone() const {
    return create(flipped_);
}

FlipX* FlipX::reverse() const {
    return create(!flipped_);
}

void FlipX::update(float) {
    // Sets an absolute state and does not toggle, so running FlipX(true) twice leaves the target
    // flipped.
    if (Flippable* f = flippable(target_, "FlipX")) f->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) {
    return createAutoreleased<FlipY>(flipped);
}

bool FlipY::init(bool flipped) {
    flipped_ = flipped;
    return true;
}

FlipY* FlipY::clone() const {
    return create(flipped_);
}

FlipY* FlipY::reverse() const {
    return create(!flipped_);
}

void FlipY::update(float) {
    if (Flippable* f = flippable(target_, "FlipY")) f->setFlippedY(flipped_);
}

// --- CallFunc ---------------------------------------------------------------

CallFunc* CallFunc::create(Plain fn) {
    return createAutoreleased<CallFunc>(std::move(fn), nullptr);
}

CallFunc* CallFunc::create(WithNode fn) {
    return createAutoreleased<CallFunc>(nullptr, std::move(fn));
}

bool CallFunc::init(Plain plain, WithNode withNode) {
    plain_ = std::move(plain);
    withNode_ = std::move(withNode);
    return true;
}

CallFunc* CallFunc::clone() const {
    // Goes round create(), whose overloads fill one slot and leave the other null, and copies
    // both. Objects the functions point to are shared with the copy.
    return createAutoreleased<CallFunc>(plain_, withNode_);
}

void CallFunc::update(float) {
    // A plain function wins if init() was given both. With both empty the action does nothing and
    // still finishes.
    if (plain_) {
        plain_();
    } else if (withNode_) {
        withNode_(target_ ? target_->asNode() : nullptr);
    }
}

}  // namespace stage
