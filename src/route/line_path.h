// A driving line (DrivingLine) as a polyline on the ground: where a point lies along it and the point a given
// distance further on. Heights are ignored, so a line drawn at the road's level and a vehicle's
// body centre compare alike.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace br {

struct LinePlace {
    std::size_t segment = 0;  // from point segment to segment + 1
    float along = 0;          // metres from the first point
    float offset = 0;         // metres from the line, on the ground
};

class LinePath {
public:
    explicit LinePath(std::vector<Vec3> points);
    bool empty() const { return points_.size() < 2; }
    float length() const { return starts_.empty() ? 0 : starts_.back(); }
    const std::vector<Vec3>& points() const { return points_; }
    // The nearest place among segments first..last (clamped to the line).
    LinePlace nearest(Vec3 p, std::size_t first = 0, std::size_t last = static_cast<std::size_t>(-1)) const;
    Vec3 pointAt(float along) const;
    // Metres along the line where point i lies.
    float startOf(std::size_t i) const { return starts_[i]; }
    // The turn at inner point i, radians, 0 for straight on.
    float turnAt(std::size_t i) const;

private:
    std::vector<Vec3> points_;
    std::vector<float> starts_;
};

}  // namespace br
