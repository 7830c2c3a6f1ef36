/*
 * Looks for a working network by walking the system's interface list until one entry qualifies,
 * without sending any traffic.
 */
#include "engine/app/network_status.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace rh {

bool machineHasNetwork() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // An interface may have no address, so the pointer is tested before sa_family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        const int family = a->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace rh
