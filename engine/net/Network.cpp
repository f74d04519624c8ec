/*
 * Answers whether a network can be reached. A forced value, if set, wins; otherwise the browser's
 * online flag or a scan of the system's interfaces decides on each call. The mutex guards the
 * forced value alone and is released before either check.
 */
#include "engine/net/Network.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

#include <mutex>

namespace eng {
namespace {
std::mutex g_mutex;
std::optional<NetworkReachability> g_override;
} // namespace

NetworkReachability Network::Reachability() {
    {
        std::lock_guard lock(g_mutex);
        if (g_override) return *g_override;
    }
#if defined(__EMSCRIPTEN__)
    // A page sees no interfaces; the browser knows whether it is online.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : NetworkReachability::NotReachable;
#else
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An interface may be listed without an address, so the pointer is tested before the
        // family is read.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = i->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) found = true;
    }
    ::freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#endif
}

void Network::SetReachabilityOverride(std::optional<NetworkReachability> value) {
    std::lock_guard lock(g_mutex);
    g_override = value;
}

} // namespace eng
