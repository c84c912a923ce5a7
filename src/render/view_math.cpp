#include "render/view_math.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/vec4.hpp>

#include "engine/angles.h"
#include "engine/glm_convert.h"

namespace br::app::render {

Vec3 transformPoint(const Mat4& m, Vec3 p) {
    // Summed column by column from the first, as the hand-written product did; glm's matrix times
    // vector adds the columns in pairs and rounds otherwise.
    const glm::vec4 out = m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
    return {out.x / out.w, out.y / out.w, out.z / out.w};
}

Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / engine::tanHalfDegrees(verticalFovDegrees);
    Mat4 r{0.0f};
    r[0][0] = f / aspect;
    r[1][1] = f;
    r[2][2] = (farPlane + nearPlane) / (nearPlane - farPlane);
    r[3][2] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    r[2][3] = -1;
    return r;
}

Mat4 viewFromPose(Vec3 position, Quat rotation) {
    const Vec3 right = rotation.rotate({1, 0, 0});
    const Vec3 up = rotation.rotate({0, 1, 0});
    const Vec3 forward = rotation.rotate({0, 0, 1});
    Mat4 r{1.0f};
    const Vec3 rows[3] = {right, up, forward * -1.0f};
    for (int row = 0; row < 3; ++row) {
        r[0][row] = rows[row].x;
        r[1][row] = rows[row].y;
        r[2][row] = rows[row].z;
        r[3][row] = -dot(rows[row], position);
    }
    return r;
}

Mat4 modelFromPose(Vec3 position, Quat rotation, Vec3 scale) {
    const Vec3 axes[3] = {rotation.rotate({scale.x, 0, 0}), rotation.rotate({0, scale.y, 0}),
                          rotation.rotate({0, 0, scale.z})};
    Mat4 r{1.0f};
    for (int col = 0; col < 3; ++col) r[col] = glm::vec4(engine::toGlm(axes[col]), 0);
    r[3] = glm::vec4(engine::toGlm(position), 1);
    return r;
}

Quat lookRotation(Vec3 forward) {
    const float length = forward.length();
    if (length <= 0) return {};
    const Vec3 f = forward * (1.0f / length);
    const float yaw = std::atan2(f.x, f.z);
    const float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y)));
    // Yaw about +Y after pitch about +X, as Quat::fromEulerDegrees composes them. Not glm::degrees:
    // it multiplies by 180/π rounded once, a bit away from 180 over π rounded.
    const float degrees = 180.0f / glm::pi<float>();
    return Quat::fromEulerDegrees({pitch * degrees, yaw * degrees, 0});
}

}  // namespace br::app::render
