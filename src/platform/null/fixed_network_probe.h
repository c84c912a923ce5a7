// A network probe whose answer is set: the --online and --offline options, scenario steps and
// tests. It may be read from the ad network's thread while the main thread sets it.
#pragma once

#include <atomic>

#include "platform/network_probe.h"

namespace br {

class FixedNetworkProbe final : public INetworkProbe {
public:
    explicit FixedNetworkProbe(bool available) : available_(available) {}
    bool isNetworkAvailable() override { return available_; }
    void set(bool available) { available_ = available; }

private:
    std::atomic<bool> available_;
};

}  // namespace br
