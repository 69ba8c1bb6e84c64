/*
 * Turns the monkey's random events into script steps one at a time: startNext() fills pause_ and
 * input_, then tick() runs the rest and after it the input, until count_ events are played.
 */
#include "host/MonkeyStep.h"

namespace salon_host {

namespace {

constexpr double kFrame = 1.0 / 60;

}  // namespace

MonkeyStep::MonkeyStep(long count, uint32_t seed, VisibleRect visible)
    : monkey_(seed, MonkeyPlan::freePlay()),
      count_(count),
      seed_(seed),
      visible_(std::move(visible)) {}

void MonkeyStep::startNext() {
    MonkeyEvent e = monkey_.next(visible_());
    pause_ = makeWaitStep(e.pauseFrames * kFrame);
    switch (e.kind) {
        case MonkeyEvent::Kind::Tap:
            input_ = makeTapStep(e.from);
            break;
        case MonkeyEvent::Kind::Drag:
            input_ = makeDragStep(e.from, e.to, e.seconds);
            break;
        case MonkeyEvent::Kind::Back:
            input_ = makeBackStep();
            break;
    }
}

bool MonkeyStep::tick(ScriptHost& host, double dt) {
    for (;;) {
        // An empty input_ means no event is under way, so the count is checked only between
        // events; a count of 0 finishes at once.
        if (!input_) {
            if (played_ >= count_) return true;
            startNext();
        }
        if (pause_) {
            if (!pause_->tick(host, dt)) return false;
            pause_.reset();
            dt = 0;  // the input starts in the frame its rest ended
        }
        if (!input_->tick(host, dt)) return false;
        input_.reset();
        ++played_;
        dt = 0;
    }
}

}  // namespace salon_host
