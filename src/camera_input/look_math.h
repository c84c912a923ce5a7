// The few vector and rotation rules the cameras and look behaviours share, written once so every
// class clamps, eases and turns the same way.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/input.h"
#include "platform/types.h"

namespace br::look {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
// a + (b - a) * t with t clamped to [0, 1] first.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

// A unit vector along v, or (0, 0) when v is shorter than 0.00001.
inline Vec2 normalised(Vec2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len < 0.00001f) return {};
    return {v.x / len, v.y / len};
}
inline float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Rotation by `degrees` about a unit axis (right-hand rule; about +Y a positive angle turns +Z
// towards +X, clockwise seen from above in the picture).
inline Quat angleAxis(float degrees, Vec3 axis) {
    const float half = degrees * kPi / 360.0f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// Spherical interpolation along the shorter arc, t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);

// Pitch (positive looks down, as Quat::fromEulerDegrees counts it) and yaw of the forward axis, in
// degrees: the rotation with no roll that points the same way is fromEulerDegrees({pitch, yaw, 0}).
struct PitchYaw {
    float pitch = 0, yaw = 0;
};
PitchYaw pitchYawOf(Quat q);

// The signed shortest turn from `from` to `to` in degrees, in (-180, 180].
float deltaAngle(float from, float to);

}  // namespace br::look
