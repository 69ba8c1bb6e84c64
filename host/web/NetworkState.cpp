#include "host/NetworkState.h"

#include <emscripten.h>

namespace salon_host {

// What the browser knows: whether it is online at all.
bool networkUp() {
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
}

}  // namespace salon_host
