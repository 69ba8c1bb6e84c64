#include "host/AppFactory.h"

namespace salon_host {

// The game's application factory; null until the game provides one, and the
// host runs the showcase meanwhile.
AppFactory gameApplicationFactory() {
    return nullptr;
}

}  // namespace salon_host
