#pragma once

#include "engine/action/Action.h"

namespace stage {

// Base of the actions that run over a duration. Elapsed time is accumulated in
// double precision and a last step always lands on t = 1, so an action ends
// exactly at its target even when a frame overshoots its end.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    bool isDone() const override;
    void startWithTarget(ActionTarget* target) override;
    void step(float dt) override;

    double getElapsed() const { return elapsed_; }
    // Time past the end after the last step (0 while running); what a
    // repeating parent carries over into the next round.
    double getOvershoot() const;

    // Tolerance for accumulated frame times (a run of 1/60 s steps may add up
    // to a hair under one second).
    static constexpr double kTimeEpsilon = 1e-6;

protected:
    ActionInterval() = default;
    bool initWithDuration(float duration);

    double elapsed_ = 0;
};

// Does nothing for a while; used inside sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}
};

}  // namespace stage
