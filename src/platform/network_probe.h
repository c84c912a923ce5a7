// Whether this machine can reach a network at all, asked afresh on every call.
#pragma once

namespace br {

class INetworkProbe {
public:
    virtual ~INetworkProbe() = default;
    // Never throws: a probe that cannot tell answers false (and says why once in the device log).
    virtual bool isNetworkAvailable() = 0;
};

}  // namespace br
