#include "render/sky_polygon.h"

#include <array>

namespace br::app::render {

std::vector<ScreenPoint> skyPolygon(Vec3 forward, Vec3 right, Vec3 up) {
    // How far up the ray through a point looks; it changes linearly across the window.
    auto height = [&](ScreenPoint p) { return forward.y + p.x * right.y + p.y * up.y; };
    const std::array<ScreenPoint, 4> corners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    std::vector<ScreenPoint> out;
    for (size_t i = 0; i < corners.size(); ++i) {
        const ScreenPoint a = corners[i], b = corners[(i + 1) % corners.size()];
        const float ha = height(a), hb = height(b);
        if (ha >= 0) out.push_back(a);
        if ((ha >= 0) != (hb >= 0)) {
            const float t = ha / (ha - hb);
            out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    if (out.size() < 3) out.clear();
    return out;
}

}  // namespace br::app::render
