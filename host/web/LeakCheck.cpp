#include "host/LeakCheck.h"

namespace salon_host {

// A page loads no libraries at run time.
void keepLibrariesForLeakCheck() {}

}  // namespace salon_host
