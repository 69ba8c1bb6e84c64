#pragma once

#include <cstdint>
#include <string>

#include "engine/io/LoadWork.h"
#include "host/FrameStats.h"

namespace salon_host {

// What the game's thread itself did in each frame, beside the frame's wall
// time: its CPU time (which a loaded machine stretches far less than the wall
// clock) and the picture work it did (engine/io/LoadWork). A frame that is
// long on a quiet machine shows up here on a busy one too.
class FrameWork {
public:
    // Starts a frame: notes the thread's CPU clock.
    void begin();
    // Ends it: the CPU milliseconds since begin() and the picture work since
    // the last end(), kept for the summary and returned for the frame log.
    void end();
    double lastCpuMs() const { return cpuMs_; }
    const stage::LoadWork& lastWork() const { return work_; }
    // "main thread cpu: mean .., p50 .., p99 .., max .., over 33 ms N; pictures: read N, ..."
    std::string summary() const;

private:
    static double threadCpuMs();

    double startedMs_ = 0;
    double cpuMs_ = 0;
    stage::LoadWork work_;
    FrameStats cpu_;
    stage::LoadWork total_;
    stage::LoadWork most_;  // the most of each figure in one frame
};

}  // namespace salon_host
