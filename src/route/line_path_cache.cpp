#include "route/line_path_cache.h"

#include <bit>
#include <cstdint>

#include "route/driving_line.h"

namespace br {

namespace {

// Bit for bit, so a path kept is the very one that building it again would give.
bool samePoint(const Vec3& a, const Vec3& b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

}  // namespace

bool LinePathCache::stillHolds(const DrivingLine& line) const {
    return path_ && line.slot() == line_ && line.transform().subtreePoseStamp() == stamp_;
}

const LinePath& LinePathCache::pathOf(const DrivingLine& line) {
    if (!stillHolds(line)) {
        std::vector<Vec3> points;
        for (GameObject* w : line.waypoints()) points.push_back(w->transform().position());
        path_.emplace(std::move(points));
        line_ = line.slot();
        // Read after the positions, so any move since reads as another stamp.
        stamp_ = line.transform().subtreePoseStamp();
        places_.clear();
    }
    return *path_;
}

LinePlace LinePathCache::nearestTo(SlotId key, Vec3 at) {
    for (Place& p : places_)
        if (p.key == key) {
            if (!samePoint(p.at, at)) {
                p.at = at;
                p.place = path_->nearest(at);
            }
            return p.place;
        }
    places_.push_back({key, at, path_->nearest(at)});
    return places_.back().place;
}

}  // namespace br
