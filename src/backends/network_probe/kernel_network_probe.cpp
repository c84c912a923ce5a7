/*
 * Answers whether the machine has a usable network by matching two lists: interfaces with a route
 * that is up, taken from the routing table's text, and non-loopback interfaces that are up and
 * running. Failing to read either one counts as no network.
 */
#include "backends/network_probe/kernel_network_probe.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace br {

namespace {
constexpr unsigned kRouteUp = 0x1;  // RTF_UP
}

bool routedInterfaces(const std::string& table, std::vector<std::string>& interfaces) {
    std::istringstream in(table);
    std::string header;
    if (!std::getline(in, header) || header.rfind("Iface", 0) != 0) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags;
        if (!(fields >> iface >> destination >> gateway >> flags)) continue;
        unsigned long value = 0;
        try {
            // The flags are hexadecimal text: "0003" gives 3, whose lowest bit marks the route as
            // up.
            value = std::stoul(flags, nullptr, 16);
        } catch (...) {
            // One unreadable flags field rejects the whole table, though names already added stay
            // in interfaces.
            return false;
        }
        if (value & kRouteUp) interfaces.push_back(iface);
    }
    return true;
}

KernelNetworkProbe::KernelNetworkProbe(IDeviceLog& log, std::filesystem::path routeTable)
    : log_(log), routeTable_(std::move(routeTable)) {}

bool KernelNetworkProbe::isNetworkAvailable() {
    auto fail = [&](const std::string& why) {
        // exchange returns the former value, so just the first failure in a row is logged; a
        // successful probe rearms it.
        if (!failing_.exchange(true)) log_.diagnostic("network probe: " + why + "; answering no network");
        return false;
    };
    std::ifstream in(routeTable_);
    if (!in) return fail("cannot read " + routeTable_.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> routed;
    if (!routedInterfaces(text.str(), routed)) return fail(routeTable_.string() + " is not a routing table");

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return fail(std::string("cannot list the interfaces: ") + std::strerror(errno));
    std::set<std::string> up;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) up.insert(a->ifa_name);
    }
    freeifaddrs(list);
    failing_ = false;
    // No routes at all gives false, and an interface listed for several routes does no harm.
    return std::any_of(routed.begin(), routed.end(), [&](const std::string& i) { return up.count(i) > 0; });
}

}  // namespace br
