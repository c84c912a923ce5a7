// The main-thread queue: work posted from any thread, run on the main thread once per frame.
#pragma once

#include <functional>

namespace br {

class IMainThreadQueue {
public:
    virtual ~IMainThreadQueue() = default;
    // Thread-safe. The action runs on the main thread at the frame's queue phase (this frame's, if
    // it is still to come), after every action posted before it.
    virtual void post(std::function<void()> action) = 0;
};

}  // namespace br
