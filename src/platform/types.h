// Plain value types shared by game logic and the runtime.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace br {

// Plain single-precision values for positions, rotations and colours, passed and returned by copy.
// Rotations build on the vectors: Euler angles become three axis quaternions joined by the
// product, and rotating a vector goes through the cross product. Nothing here normalises a result.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Unit quaternion; identity by default. The product and the rotation are written out here, not
// taken from glm as the runtime's other maths is: the platform's headers include no outside
// library, and glm's product and rotation add their terms in another order, so their last bits
// differ for most quaternions. The recorded golden drive rests on these bits: with glm's order of
// terms in rotate() it ends elsewhere.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    friend bool operator==(Quat a, Quat b) = default;
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    Quat conjugate() const { return {-x, -y, -z, w}; }
    Vec3 rotate(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // Rotation from Euler angles in degrees, applied Z, then X, then Y.
    static Quat fromEulerDegrees(Vec3 e) {
        constexpr float k = std::numbers::pi_v<float> / 360.0f;
        const Quat qx{std::sin(e.x * k), 0, 0, std::cos(e.x * k)};
        const Quat qy{0, std::sin(e.y * k), 0, std::cos(e.y * k)};
        const Quat qz{0, 0, std::sin(e.z * k), std::cos(e.z * k)};
        return qy * qx * qz;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

}  // namespace br
