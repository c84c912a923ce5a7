/*
 * Poses a drawn wheel each late update from its vehicle's reported wheel state, or from speed and
 * radius when that wheel isn't reported. Awake captures the rest rotation that every later pose is
 * built on, so errors don't pile up in the transform.
 */
#include "engine/vehicle_wheel.h"

#include <cmath>

#include "platform/runtime.h"
#include "platform/timing.h"
#include "platform/vehicle.h"
#include "platform/vehicle_wheels.h"

namespace br::engine {
namespace {

VehicleController* vehicleAbove(const GameObject& o) {
    for (GameObject* p = o.parent(); p; p = p->parent())
        if (auto* v = p->GetComponent<VehicleController>()) return v;
    return nullptr;
}

// The axis must have unit length, or the result is not a pure rotation.
Quat about(Vec3 axis, float radians) {
    const float s = std::sin(radians / 2);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(radians / 2)};
}

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
constexpr float kTwoPi = 6.28318530717959f;

}  // namespace

void VehicleWheel::Awake() {
    rest_ = transform().localRotation();
    shown_ = rest_;
}

void VehicleWheel::LateUpdate() {
    VehicleController* vehicle = vehicleAbove(gameObject());
    if (!vehicle) return;
    const auto* wheels = dynamic_cast<const VehicleWheels*>(vehicle);
    const auto poses = wheels ? wheels->wheelPoses() : std::span<const WheelPose>{};
    if (wheel >= 0 && static_cast<std::size_t>(wheel) < poses.size()) {
        steerDegrees_ = poses[static_cast<std::size_t>(wheel)].steerDegrees;
        spinRadians_ = std::fmod(poses[static_cast<std::size_t>(wheel)].spinRadians, kTwoPi);
    } else if (radius > 0) {
        // Speed is in km/h: 36 km/h over 0.02 s is 0.2 m, which turns a 0.5 m wheel by 0.4
        // radians.
        const float metres = vehicle->speed() / 3.6f * runtime().time().deltaTime();
        spinRadians_ = std::fmod(spinRadians_ + metres / radius, kTwoPi);
    }
    // Read right to left: rest pose, roll, then steer, so the axle swings with the steering.
    const Quat q = about({0, 1, 0}, steerDegrees_ * kRadiansPerDegree) * about({1, 0, 0}, spinRadians_) * rest_;
    if (q == shown_) return;  // a standing bus journals nothing
    shown_ = q;
    transform().setLocalRotation(q);
}

}  // namespace br::engine
