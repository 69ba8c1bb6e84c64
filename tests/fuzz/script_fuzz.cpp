// The host's script reader, with the host's own steps registered: whatever
// the bytes, a script parses or is refused with a line that shows whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/HostSteps.h"
#include "host/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (salon_host::registerHostSteps(), true);
    (void)registered;
    salon_host::Script script;
    std::string error;
    if (!script.parse(std::string(reinterpret_cast<const char*>(data), size), error) &&
        (error.empty() || error.find('\0') != std::string::npos))
        std::abort();
    return 0;
}
