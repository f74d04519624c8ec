#pragma once
// Whether any network is reachable (an interface other than loopback is up with an address).
// Tests can force the answer.
#include <optional>

namespace eng {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
public:
    static NetworkReachability Reachability();
    static bool IsReachable() { return Reachability() != NetworkReachability::NotReachable; }
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
};

} // namespace eng
