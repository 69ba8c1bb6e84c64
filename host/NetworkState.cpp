#include "host/NetworkState.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace salon_host {

// Whether an interface other than loopback is up with an address.
bool networkUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next)
        up = i->ifa_addr && (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

}  // namespace salon_host
