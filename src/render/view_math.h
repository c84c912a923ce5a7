// The few matrices the 3D view needs, glm's column-major 4×4 as OpenGL reads them.
//
// The scene counts +X right, +Y up and +Z forward (an object's forward axis is +Z), while OpenGL's
// eye space looks down -Z; the view matrix turns one into the other, so the picture is not mirrored.
//
// The matrix product is glm's, which rounds as the hand-written one did. The perspective, view and model matrices keep
// their own formulas: glm's perspective divides 1 by aspect × tan where this one divides 1/tan by the aspect, and glm's
// quaternion-to-matrix formula rounds otherwise than turning the axes by the platform's Quat::rotate, and the pictures
// are checked to the pixel.
#pragma once

#include <glm/mat4x4.hpp>

#include "platform/types.h"

namespace br::app::render {

// Column-major: m[column][row]. Value-initialise (Mat4{1.0f}) for the identity: glm leaves a
// default-constructed matrix unset.
using Mat4 = glm::mat4;

// Transforms a point (w = 1) and divides by w.
Vec3 transformPoint(const Mat4& m, Vec3 p);

Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
// World to eye space for a camera at `position` turned by `rotation` (looking along its +Z).
Mat4 viewFromPose(Vec3 position, Quat rotation);
// Local to world space for an object at `position`, turned by `rotation`, scaled by `scale`.
Mat4 modelFromPose(Vec3 position, Quat rotation, Vec3 scale);
// The rotation that points +Z along `forward` with +Y as near to up as it can.
Quat lookRotation(Vec3 forward);

}  // namespace br::app::render
