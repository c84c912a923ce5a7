// Delayed calls: an operation of a component run by name once its delay has passed. They survive
// the host's deactivation; removing the host cancels them.
#pragma once

#include <string_view>
#include <vector>

#include "engine/flicks.h"
#include "platform/handle.h"

namespace br {
class Component;
class IDeviceLog;
}  // namespace br

namespace br::engine {

struct OperationEntry;

class DelayedCalls {
public:
    // Schedules `operation` of `host` at `dueAt`, never before the frame after `frame`. An
    // operation the host does not have, or one that takes an argument, writes one diagnostic line
    // and schedules nothing.
    void schedule(Component& host, std::string_view operation, Flicks dueAt, long long frame, IDeviceLog& log);
    // Runs every call that is due; calls scheduled during this wait for a later frame.
    void runDue(Flicks now, long long frame);

private:
    struct Call {
        SlotId host;
        const OperationEntry* operation;  // of the host's class, which tables keep for good
        Flicks dueAt = 0;
        long long minFrame = 0;
        bool done = false;
    };
    std::vector<Call> calls_;
};

}  // namespace br::engine
