/*
 * Asks `reply_` before counting the frame's time, so an answer in the last frame beats the
 * time-out.
 */
#include "host/ReplyStep.h"

#include "engine/base/Log.h"

namespace salon_host {

bool ReplyStep::tick(ScriptHost& host, double dt) {
    if (reply_(host)) return true;
    waited_ += dt;
    if (waited_ < kPatience) return false;
    stage::log("salon: %s came up within %.0f s", missing_.c_str(), kPatience);
    return true;
}

}  // namespace salon_host
