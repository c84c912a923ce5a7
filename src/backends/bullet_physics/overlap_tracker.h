// Turns the set of overlapping pairs found after each step into begin and end reports.
#pragma once

#include <span>
#include <vector>

#include "backends/bullet_physics/physics_types.h"

namespace br {

class OverlapTracker {
public:
    // `found` may hold a pair more than once and in any order.
    void update(std::vector<OverlapPair> found);

    std::span<const OverlapPair> current() const { return current_; }
    std::span<const OverlapEvent> events() const { return events_; }

private:
    std::vector<OverlapPair> current_;
    std::vector<OverlapEvent> events_;
};

}  // namespace br
