#pragma once

#include <string>

// The audio controller's bookkeeping for one sound key.
struct ConParam {
    // 0 nothing pending; 1 waiting for the delay; 2 playing with a pending
    // stop; 3 finished.
    enum State { kIdle = 0, kWaiting = 1, kPlayingTimed = 2, kFinished = 3 };

    unsigned soundId = 0xffffffffu;
    float stopAfter = 0;
    float delay = 0;
    std::string effectKey = "none";
    bool paused = false;
    bool loop = true;
    int state = kIdle;
    float volume = 1.0f;
};
