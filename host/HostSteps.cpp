#include "host/HostSteps.h"

namespace salon_host {

void registerHostSteps() {
    registerTypeStep();
}

}  // namespace salon_host
