// What the runtime keeps of each component beside the component itself: its class's table, which
// lifecycle steps it has had, and where it sits in the step lists.
#pragma once

#include <cstdint>

#include "engine/class_table.h"

namespace br::engine {

struct ComponentRecord {
    const ClassTable* table = nullptr;
    std::uint8_t steps = 0;  // which of the physics, per-frame and after-frame steps the class has (stepsOf)
    bool awoken = false;     // creation step done
    bool live = false;       // enabling step done and no disabling step since
    bool started = false;    // first-frame step done
    bool startQueued = false;
    std::int32_t stepIndex[3] = {-1, -1, -1};
};

}  // namespace br::engine
