/*
 * Gathers the separate registrations of the host's script steps into one call.
 */
#include "host/HostSteps.h"

namespace salon_host {

void registerHostSteps() {
    registerTypeStep();
    registerAnswerStep();
    registerGateStep();
    registerRequestStep();
    registerLevelStep();
}

}  // namespace salon_host
