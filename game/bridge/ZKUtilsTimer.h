#pragma once

#include "engine/base/Ref.h"

// Hands what the host sent to the main thread. Once started it looks at the
// callback slot on every frame (one atomic load while it is empty): a host
// thread cannot touch the scheduler, so the timer cannot wait to be started
// by the answer itself.
class ZKUtilsTimer : public stage::Ref {
public:
    ZKUtilsTimer() = default;
    ~ZKUtilsTimer() override;

    // Schedules onTimer on the director's scheduler for every frame, unless it
    // already is; main thread only.
    void start();
    // Acts on everything waiting in the slot, oldest first: purges, posts,
    // the bridge's own actions, and the answer for the receiver.
    void onTimer(float dt);
};
