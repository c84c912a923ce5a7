/*
 * Measures a polyline by distance along the ground, heights left out. The constructor stores the
 * running distance at each point; nearest() turns a position into such a distance, and pointAt()
 * turns one back into a point, height included.
 */
#include "route/line_path.h"

#include <algorithm>
#include <cmath>

namespace br {

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

LinePath::LinePath(std::vector<Vec3> points) : points_(std::move(points)) {
    float at = 0;
    // Points (0,0,0), (3,5,4), (3,5,10) give starts 0, 5, 11.
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) at += flat(points_[i] - points_[i - 1]).length();
        starts_.push_back(at);
    }
}

LinePlace LinePath::nearest(Vec3 p, std::size_t first, std::size_t last) const {
    LinePlace best;
    if (empty()) return best;
    // The last segment starts at point size - 2, so a search window may run past the end.
    last = std::min(last, points_.size() - 2);
    first = std::min(first, last);
    best.offset = INFINITY;
    for (std::size_t i = first; i <= last; ++i) {
        const Vec3 a = flat(points_[i]);
        const Vec3 ab = flat(points_[i + 1]) - a;
        const float len2 = dot(ab, ab);
        // A repeated waypoint has zero length; its t stays 0 instead of dividing by zero.
        const float t = len2 > 0 ? std::clamp(dot(flat(p) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const float d = (flat(p) - (a + ab * t)).length();
        // Strictly less, so the earlier segment wins a tie.
        if (d < best.offset) best = {i, starts_[i] + t * std::sqrt(len2), d};
    }
    return best;
}

Vec3 LinePath::pointAt(float along) const {
    if (points_.empty()) return {};
    if (along <= 0) return points_.front();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i)
        if (along <= starts_[i + 1]) {
            const float len = starts_[i + 1] - starts_[i];
            const float t = len > 0 ? (along - starts_[i]) / len : 0;
            return points_[i] + (points_[i + 1] - points_[i]) * t;
        }
    return points_.back();
}

float LinePath::turnAt(std::size_t i) const {
    if (i == 0 || i + 1 >= points_.size()) return 0;
    const Vec3 in = flat(points_[i] - points_[i - 1]);
    const Vec3 out = flat(points_[i + 1] - points_[i]);
    const float a = in.length() * out.length();
    if (a <= 0) return 0;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    return std::acos(std::clamp(dot(in, out) / a, -1.0f, 1.0f));
}

}  // namespace br
