// The few matrices the 3D view needs, column-major as OpenGL reads them.
//
// The scene counts +X right, +Y up and +Z forward (an object's forward axis is +Z), while OpenGL's
// eye space looks down -Z; the view matrix turns one into the other, so the picture is not mirrored.
#pragma once

#include <array>

#include "platform/types.h"

namespace br::app::render {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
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
