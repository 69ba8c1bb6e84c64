// Linked into every fuzz target.
#include "engine/base/Log.h"

// The GL driver's thread-local blocks trip this compiler's leak checker (see
// host/SanitizerOptions.cpp); the fuzz targets run with the same option.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

namespace {

// Bad input is what a fuzzer feeds: its log lines would only slow it down.
const bool quiet = (stage::setLogToStderr(false), true);

}  // namespace
