/*
 * Answers now() from the system's time of day or from a stored number of seconds, depending on the
 * mode.
 */
#include "engine/core/Clock.h"

#include <sys/time.h>

namespace stage {

void Clock::setMode(Mode m) {
    mode_ = m;
}

double Clock::now() const {
    if (mode_ == Mode::Virtual) return virtualNow_;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return (static_cast<double>(tv.tv_sec) * 1000.0 + static_cast<double>(tv.tv_usec) / 1000.0) /
           1000.0;
}

void Clock::advance(double seconds) {
    // Zero and negative steps are ignored, so advancing cannot turn time back.
    if (mode_ == Mode::Virtual && seconds > 0) virtualNow_ += seconds;
}

void Clock::setVirtualTime(double seconds) {
    virtualNow_ = seconds;
}

}  // namespace stage
