/*
 * Keeps the clock of a timed action, adding frame time on each step and passing elapsed over
 * duration to update() as progress.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>

namespace stage {

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration becomes 0, which isDone() accepts at once, so step() passes 1 without
    // dividing by zero.
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(ActionTarget* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::isDone() const {
    return elapsed_ + kTimeEpsilon >= duration_;
}

double ActionInterval::getOvershoot() const {
    return std::max(0.0, elapsed_ - duration_);
}

void ActionInterval::step(float dt) {
    // Negative frame times are ignored, so progress cannot run backwards.
    if (dt > 0) elapsed_ += dt;
    // The end snaps to exactly 1 so the final frame lands on the target value.
    float t = isDone() ? 1.0f : static_cast<float>(elapsed_ / duration_);
    update(t);
}

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace stage
