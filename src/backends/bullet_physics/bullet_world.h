// A rigid-body world on Bullet: static and dynamic boxes, trigger volumes, collision layers and raycast
// vehicles, stepped by the caller one fixed step at a time.
//
// Triggers report overlaps per (body object, trigger object) pair: a pair begins when a moving body's
// box really touches the trigger's box (its bounding box alone is not enough) and ends when it no longer
// does, or when either side is switched off or removed. Static bodies never enter triggers. Reports are
// computed after each step and sorted, so two worlds given the same calls step bit-identically. The
// bounding-box candidates come from the step's own collision pass, at the poses the step began with, so
// a body that reaches a trigger during one step is reported at the end of the next.
//
// Bad descriptions (a layer outside 0..31, a negative mass, an empty or non-finite box) throw
// std::invalid_argument naming what is wrong; an id that names nothing throws std::out_of_range.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "backends/bullet_physics/physics_types.h"

namespace br {

class BulletWorld {
public:
    static constexpr float kGravity = 9.81f;
    // A derived maximum suspension force lets each wheel carry this many times its share of the weight,
    // so a loaded bus landing off a kerb compresses its springs instead of dropping onto its chassis.
    static constexpr float kSuspensionForceHeadroom = 4.0f;

    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Layers meet by default. A change applies at once to everything already in the world.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    BodyId addBody(const BodyDesc& desc);
    void removeBody(BodyId id);
    bool contains(BodyId id) const;
    Pose pose(BodyId id) const;
    void setPose(BodyId id, const Pose& pose);
    Vec3 linearVelocity(BodyId id) const;
    Vec3 angularVelocity(BodyId id) const;
    // Ignored for a static body; frozen axes keep no velocity.
    void setVelocity(BodyId id, Vec3 linear, Vec3 angular);
    // Frozen axes keep their position or rotation; the velocity along them is dropped at once.
    void setFreeze(BodyId id, AxisLock freeze);
    AxisLock freeze(BodyId id) const;
    // A body whose colliders are off still falls, but touches nothing and enters no trigger.
    void setCollisionEnabled(BodyId id, bool on);
    bool isCollisionEnabled(BodyId id) const;
    void setLayer(BodyId id, int layer);

    TriggerId addTrigger(const TriggerDesc& desc);
    void removeTrigger(TriggerId id);
    bool contains(TriggerId id) const;
    void setTriggerPose(TriggerId id, const Pose& pose);
    void setTriggerEnabled(TriggerId id, bool on);

    // The chassis is a dynamic body (see vehicleBody) that never falls asleep. Its wheels are rays that
    // touch only what the chassis layer meets, never a trigger and never the vehicle itself.
    VehicleId addVehicle(const VehicleDesc& desc);
    void removeVehicle(VehicleId id);
    bool contains(VehicleId id) const;
    BodyId vehicleBody(VehicleId id) const;
    void setControls(VehicleId id, const VehicleControls& controls);
    VehicleControls controls(VehicleId id) const;
    // Signed: negative when rolling backwards. As of the last step.
    float speedKmh(VehicleId id) const;
    float maxSuspensionForce(VehicleId id) const;
    // Where each wheel is after the last step, in the order of the description.
    std::span<const WheelState> wheels(VehicleId id) const;

    // One step of `seconds` of simulated time; then the overlap reports are brought up to date.
    void step(float seconds);

    // Which static boxes a sweep meets: given a body's id and owner, true to meet it.
    using SweepFilter = std::function<bool(BodyId body, ObjectKey owner)>;
    // Where along from..to a sphere of `radius` first touches a static body that `takes` takes, as a
    // fraction of the way (0..1), or nothing. Moving bodies, bodies whose collision is off and
    // triggers are passed through, and so is a box the sphere already touches at `from`.
    std::optional<float> sweepSphere(Vec3 from, Vec3 to, float radius, const SweepFilter& takes) const;

    // Every pair that overlaps after the last step, sorted.
    std::span<const OverlapPair> overlaps() const;
    // What changed in the last step: ends first, then beginnings, each sorted by pair.
    std::span<const OverlapEvent> overlapEvents() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace br
