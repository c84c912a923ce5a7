// The runtime's physics step on a Bullet world (platform/physics_step.h): the scene's enabled
// Rigidbody, BoxCollider and BulletVehicleController components are mirrored into a BulletWorld, keyed
// by component slot, the world is stepped, the poses it moved are written back and its trigger
// overlaps are reported per (body object, trigger object) pair.
//
// What becomes what:
//   - a trigger collider is a trigger volume at its object's pose, whoever owns it;
//   - a solid collider belongs to the Rigidbody on its object or its nearest ancestor with one, as a
//     box of that body (placed by its offset; a turn relative to the body is not followed); one that
//     belongs to no body is a static box (ground, road, buildings);
//   - a Rigidbody with no solid collider of its own takes no part; one on the object of a vehicle of
//     another class (one that moves its object itself) is a static box that follows the object;
//   - a BulletVehicleController is a raycast vehicle whose chassis is the first solid collider on its
//     own object, with the mass and freezes of the Rigidbody there (1500 kg without one);
//   - a change of a box, mass or layer rebuilds what it belongs to, keeping its velocity; a pose set
//     by game code since the last step moves the body there;
//   - bodies and vehicles are looked at every step; static boxes and triggers only where the
//     scene's journal names a change (all of them on the first step, or without a journal).
#pragma once

#include <memory>

#include "platform/physics_step.h"
#include "platform/vehicle.h"

namespace br {

class BulletWorld;
class BulletVehicleController;

// Sees the driver controls of each vehicle as a fixed step takes them, and may replace them: a
// replay's recorder reads them, its player writes back what was recorded. Called once per vehicle
// per step, before the controls become wheel forces.
class DriverControlsTap {
public:
    virtual ~DriverControlsTap() = default;
    virtual void atStep(BulletVehicleController& vehicle, VehicleController::DriverControls& controls) = 0;
};

class BulletPhysicsStep final : public PhysicsStep {
public:
    BulletPhysicsStep();
    ~BulletPhysicsStep() override;
    BulletPhysicsStep(const BulletPhysicsStep&) = delete;
    BulletPhysicsStep& operator=(const BulletPhysicsStep&) = delete;

    void step(PhysicsScene& scene, float seconds) override;
    // Against the static boxes the world holds, which the scene's static colliders are as of the last step.
    std::optional<float> sweepSphere(const SphereSweep& sweep) const override;
    // Static boxes and triggers of the changed objects enter the world here, and bodies' boxes are
    // gathered; bodies and vehicles themselves are synced by the step, which reads them every time.
    bool prepare(PhysicsScene& scene) override;

    // One tap at a time; null takes it away.
    void setDriverControlsTap(DriverControlsTap* tap);

    // The world behind it, for tests and benchmarks that look inside.
    BulletWorld& world();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace br
