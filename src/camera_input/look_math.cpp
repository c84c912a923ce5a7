/*
 * Blends rotations, splits them into pitch and yaw, and measures turns between angles, all without
 * stored state. The quaternions passed in are expected to be of unit length.
 */
#include "camera_input/look_math.h"

namespace br::look {

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping b on a negative dot product picks the shorter
    // arc.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa = 1 - t, wb = t;
    // Nearly equal rotations: the straight blend is exact enough and avoids dividing by ~0.
    if (cosTheta < 0.9995f) {
        const float theta = std::acos(cosTheta);
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

PitchYaw pitchYawOf(Quat q) {
    const Vec3 f = q.rotate(kForward);
    // Measuring against the horizontal length keeps pitch within -90 to 90.
    const float horizontal = std::sqrt(f.x * f.x + f.z * f.z);
    return {std::atan2(-f.y, horizontal) * 180.0f / kPi, std::atan2(f.x, f.z) * 180.0f / kPi};
}

float deltaAngle(float from, float to) {
    // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
    // -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace br::look
