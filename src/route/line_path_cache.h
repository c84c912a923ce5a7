// A driving line's path kept from frame to frame: built again only when the line changes or its
// holder's subtree says a pose in it may have moved; and the places on it nearest to fixed points
// (pick-up points), found once for as long as neither the path nor the point moves. Whatever follows
// a level's line (the autopilot, the keyboard driver, the lift back onto the road) reads it here.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/handle.h"
#include "route/line_path.h"

namespace br {

class DrivingLine;

class LinePathCache {
public:
    // The path through `line`'s waypoints as they stand now.
    const LinePath& pathOf(const DrivingLine& line);
    // The place on the last path given out nearest to `at`, for the point known by `key`.
    LinePlace nearestTo(SlotId key, Vec3 at);
    // The last path given out, null before the first.
    const LinePath* last() const { return path_ ? &*path_ : nullptr; }

private:
    bool stillHolds(const DrivingLine& line) const;

    std::optional<LinePath> path_;
    SlotId line_;
    std::uint64_t stamp_ = 0;  // the holder's subtree pose stamp when the path was built
    struct Place {
        SlotId key;
        Vec3 at;
        LinePlace place;
    };
    std::vector<Place> places_;
};

}  // namespace br
