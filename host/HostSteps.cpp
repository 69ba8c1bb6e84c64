#include "host/HostSteps.h"

namespace salon_host {

void registerHostSteps() {
    registerTypeStep();
    registerAnswerStep();
}

}  // namespace salon_host
