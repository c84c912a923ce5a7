// The machine's network state as the kernel has it: true when an interface that is up, running and
// not the loopback carries a route. It reads the interface list and the routing table and sends
// no traffic.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device_log.h"
#include "platform/network_probe.h"

namespace br {

class KernelNetworkProbe final : public INetworkProbe {
public:
    explicit KernelNetworkProbe(IDeviceLog& log, std::filesystem::path routeTable = "/proc/net/route");
    bool isNetworkAvailable() override;

private:
    IDeviceLog& log_;
    std::filesystem::path routeTable_;
    // A probe that keeps failing says so once, not at every read.
    std::atomic<bool> failing_{false};
};

// The interfaces named in an IPv4 routing table in the kernel's text form whose routes are up;
// false when the text is not such a table.
bool routedInterfaces(const std::string& table, std::vector<std::string>& interfaces);

}  // namespace br
