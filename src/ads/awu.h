// The network probe the ad manager gates every show on: asked afresh at every read, never cached.
#pragma once

#include "platform/network_probe.h"
#include "platform/services.h"

namespace br {

class Awu {
public:
    // The runtime's probe answers; a probe that fails answers false.
    static bool IsNetworkAvailable(const Services& services) { return services.network->isNetworkAvailable(); }
};

}  // namespace br
