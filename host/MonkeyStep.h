#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "host/Monkey.h"
#include "host/Script.h"

namespace salon_host {

// Plays `count` events of a Monkey, aimed as a child plays free play
// (MonkeyPlan::freePlay), as one long script step: each event's rest
// frames, then the event itself through the built-in tap, drag and back steps.
// The rectangle is asked for at every event, so the events follow the visible
// part of the design as the game sets it.
class MonkeyStep : public ScriptStep {
public:
    using VisibleRect = std::function<stage::Rect()>;

    MonkeyStep(long count, uint32_t seed, VisibleRect visible);

    bool tick(ScriptHost& host, double dt) override;

    // Events played to their end so far.
    long played() const { return played_; }
    long count() const { return count_; }
    uint32_t seed() const { return seed_; }

private:
    void startNext();

    Monkey monkey_;
    long count_;
    uint32_t seed_;
    VisibleRect visible_;
    long played_ = 0;
    std::unique_ptr<ScriptStep> pause_, input_;
};

}  // namespace salon_host
