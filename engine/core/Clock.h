#pragma once

#include "engine/base/Singleton.h"

namespace stage {

// Time source for the whole engine. Wall mode reads the system's time of day;
// virtual mode starts at a fixed epoch and only moves when advanced, so headless
// runs and tests are repeatable.
class Clock : public Singleton<Clock> {
public:
    enum class Mode { Wall, Virtual };

    void setMode(Mode m);
    Mode getMode() const { return mode_; }
    // Seconds since the epoch (wall) or since the virtual epoch, millisecond resolution
    // in wall mode.
    double now() const;
    // Virtual mode only: moves time forward.
    void advance(double seconds);
    // Virtual mode only: sets the current time.
    void setVirtualTime(double seconds);

private:
    friend class Singleton<Clock>;
    Clock() = default;
    Mode mode_ = Mode::Wall;
    double virtualNow_ = 1'700'000'000.0;
};

}  // namespace stage
