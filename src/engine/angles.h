// Angles into turns and view widths, each by one formula for the whole game. The rings above the
// runtime (the bus's parts, the renderer) call these rather than write the trigonometry again; the
// results are the bits the hand-written formulas gave, which the recorded golden run holds to.
#pragma once

#include "platform/types.h"

namespace br::engine {

// Radians from degrees.
float radians(float degrees);
// Rotation by an angle about a unit axis (right-hand rule: about +Y a positive angle turns +Z
// towards +X).
Quat angleAxis(float radians, Vec3 unitAxis);
Quat angleAxisDegrees(float degrees, Vec3 unitAxis);
// The tangent of half an angle given in degrees: for a camera's vertical field of view, the
// half-height of its picture one unit in front of it.
float tanHalfDegrees(float degrees);

}  // namespace br::engine
