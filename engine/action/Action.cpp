/*
 * Remembers an action's target between start and stop, with empty per-frame hooks for subclasses
 * to override.
 */
#include "engine/action/Action.h"

namespace stage {

void Action::startWithTarget(ActionTarget* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

}  // namespace stage
