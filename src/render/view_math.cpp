#include "render/view_math.h"

#include <cmath>

namespace br::app::render {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, col);
            r.at(row, col) = sum;
        }
    return r;
}

Vec3 transformPoint(const Mat4& m, Vec3 p) {
    const float in[4] = {p.x, p.y, p.z, 1};
    float out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k) out[row] += m.at(row, k) * in[k];
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(verticalFovDegrees * 3.14159265358979f / 360.0f);
    Mat4 r;
    r.m.fill(0);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    r.at(3, 2) = -1;
    return r;
}

Mat4 viewFromPose(Vec3 position, Quat rotation) {
    const Vec3 right = rotation.rotate({1, 0, 0});
    const Vec3 up = rotation.rotate({0, 1, 0});
    const Vec3 forward = rotation.rotate({0, 0, 1});
    Mat4 r;
    const Vec3 rows[3] = {right, up, forward * -1.0f};
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = rows[row].x;
        r.at(row, 1) = rows[row].y;
        r.at(row, 2) = rows[row].z;
        r.at(row, 3) = -dot(rows[row], position);
    }
    return r;
}

Mat4 modelFromPose(Vec3 position, Quat rotation, Vec3 scale) {
    const Vec3 axes[3] = {rotation.rotate({scale.x, 0, 0}), rotation.rotate({0, scale.y, 0}),
                          rotation.rotate({0, 0, scale.z})};
    Mat4 r;
    for (int col = 0; col < 3; ++col) {
        r.at(0, col) = axes[col].x;
        r.at(1, col) = axes[col].y;
        r.at(2, col) = axes[col].z;
    }
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

Quat lookRotation(Vec3 forward) {
    const float length = forward.length();
    if (length <= 0) return {};
    const Vec3 f = forward * (1.0f / length);
    const float yaw = std::atan2(f.x, f.z);
    const float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y)));
    // Yaw about +Y after pitch about +X, as Quat::fromEulerDegrees composes them.
    const float degrees = 180.0f / 3.14159265358979f;
    return Quat::fromEulerDegrees({pitch * degrees, yaw * degrees, 0});
}

}  // namespace br::app::render
