/*
 * Builds a wheel's local pose each frame from steer, spin and travel, laid over the rest pose that
 * Awake captures. The three values come from the vehicle's reported wheel or, failing that, from
 * its speed. Rest is applied first, then spin, then steering, so a steered wheel still rolls about
 * its own axle.
 */
#include "vehicle_parts/vehicle_wheel.h"

#include <cmath>
#include <numbers>

#include "engine/angles.h"
#include "platform/runtime.h"
#include "platform/timing.h"
#include "platform/vehicle.h"
#include "platform/vehicle_wheels.h"

namespace br::vehicle {
namespace {

// A metre along the vehicle's up axis as a step in the wheel's parent's frame, which every scale
// above it stretches.
Vec3 upInParentOf(GameObject& wheel, GameObject& vehicle) {
    GameObject& parent = *wheel.parent();
    const Vec3 up = parent.transform().rotation().conjugate().rotate(vehicle.transform().rotation().rotate({0, 1, 0}));
    Vec3 s{1, 1, 1};
    for (GameObject* p = &parent; p; p = p->parent()) {
        const Vec3 l = p->transform().localScale();
        s = {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    // Dividing undoes the stretch: under a total Y scale of 2, a travel of 0.1 m becomes a local
    // step of 0.05. An axis scaled to zero gets no step.
    return {s.x != 0 ? up.x / s.x : 0, s.y != 0 ? up.y / s.y : 0, s.z != 0 ? up.z / s.z : 0};
}

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

}  // namespace

void VehicleWheel::Awake() {
    rest_ = transform().localRotation();
    shown_ = rest_;
    restPosition_ = transform().localPosition();
    shownPosition_ = restPosition_;
}

void VehicleWheel::LateUpdate() {
    VehicleController* vehicle = vehicle_.find(gameObject(), false);
    if (!vehicle) return;
    if (vehicle != castFrom_) {
        castFrom_ = vehicle;
        wheels_ = dynamic_cast<const VehicleWheels*>(vehicle);
    }
    const VehicleWheels* wheels = wheels_;
    const auto poses = wheels ? wheels->wheelPoses() : std::span<const WheelPose>{};
    if (wheel >= 0 && static_cast<std::size_t>(wheel) < poses.size()) {
        const WheelPose& pose = poses[static_cast<std::size_t>(wheel)];
        steerDegrees_ = pose.steerDegrees;
        spinRadians_ = std::fmod(pose.spinRadians, kTwoPi);
        travel_ = pose.travel;
    } else {
        travel_ = 0;
        if (radius > 0) {
            const float metres = vehicle->speed() / 3.6f * runtime().time().deltaTime();
            // At 36 km/h a 0.5 m wheel covers 0.167 m in 1/60 s and turns 0.333 rad. The wrap
            // keeps the sum small, so float precision does not wear away on a long drive.
            spinRadians_ = std::fmod(spinRadians_ + metres / radius, kTwoPi);
        }
    }
    // A standing bus journals nothing.
    const Quat q = engine::angleAxis(engine::radians(steerDegrees_), {0, 1, 0}) *
                   engine::angleAxis(spinRadians_, {1, 0, 0}) * rest_;
    if (!(q == shown_)) {
        shown_ = q;
        transform().setLocalRotation(q);
    }
    // Zero travel takes the stored rest position itself, so no rounding can make it differ and
    // cause a write.
    const Vec3 at =
        travel_ == 0 ? restPosition_ : restPosition_ + upInParentOf(gameObject(), vehicle->gameObject()) * travel_;
    if (!(at == shownPosition_)) {
        shownPosition_ = at;
        transform().setLocalPosition(at);
    }
}

}  // namespace br::vehicle
