/*
 * Registers the type, answer and request script steps together.
 */
#include "host/HostSteps.h"

namespace salon_host {

void registerHostSteps() {
    registerTypeStep();
    registerAnswerStep();
    registerRequestStep();
}

}  // namespace salon_host
