// The part of the window where the sky shows above the horizon, for drawing the sky's gradient
// only there: below the horizon the gradient is the horizon's colour, which the window is cleared
// to, so the pixels under it need no sky at all.
#pragma once

#include <vector>

#include "platform/types.h"

namespace br::app::render {

struct ScreenPoint {
    float x = 0, y = 0;  // normalised device coordinates, -1..1
};

// The window's corners clipped to where the view's ray points upwards (a world +Y component of 0
// or more), as a convex polygon in order round its edge; empty when the view sees no sky.
// The ray through (x, y) is forward + x * right + y * up: `right` and `up` are the view's axes
// scaled to the frustum's half-width and half-height at a distance of 1.
std::vector<ScreenPoint> skyPolygon(Vec3 forward, Vec3 right, Vec3 up);

}  // namespace br::app::render
