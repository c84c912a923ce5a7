// Plain descriptions of what the Bullet world holds, so its users never see a Bullet type.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace br {

// The caller's name for the scene object that owns a body or a trigger. Overlaps are reported per pair
// of owners, so an object with several boxes is entered once.
using ObjectKey = std::uint64_t;

struct Pose {
    Vec3 position;
    Quat rotation;
};

// Generation-checked references: an id of a removed item never reaches whatever reuses its slot.
struct BodyId {
    std::uint32_t slot = 0;  // 0 is never used, so a default id is null
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};
struct TriggerId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    friend bool operator==(TriggerId, TriggerId) = default;
};
struct VehicleId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    friend bool operator==(VehicleId, VehicleId) = default;
};

// Which axes the physics may not move: position along and rotation about each world axis.
struct AxisLock {
    bool positionX = false, positionY = false, positionZ = false;
    bool rotationX = false, rotationY = false, rotationZ = false;
    static constexpr AxisLock all() { return {true, true, true, true, true, true}; }
    static constexpr AxisLock none() { return {}; }
    friend bool operator==(AxisLock, AxisLock) = default;
};

// A box in its owner's frame: `size` is the full edge length along each local axis.
struct Box {
    Vec3 center;
    Vec3 size{1, 1, 1};
};

struct BodyDesc {
    ObjectKey owner = 0;
    Pose pose;
    float mass = 0;  // 0 makes a static body that nothing moves
    int layer = 0;   // 0..31
    std::vector<Box> boxes{Box{}};
    bool canSleep = true;
    AxisLock freeze;
};

struct TriggerDesc {
    ObjectKey owner = 0;
    Pose pose;
    int layer = 0;
    Box box;
};

struct WheelDesc {
    Vec3 connection;  // top of the suspension, in the chassis frame; the ray goes down from here
    float radius = 0.4f;
    float suspensionRestLength = 0.15f;
    float suspensionTravel = 0.3f;  // how far the suspension may move either way from rest, metres
    bool steered = false;
    bool driven = true;
    bool handbrake = false;  // held by the hand brake
};

struct VehicleDesc {
    ObjectKey owner = 0;
    Pose pose;
    float mass = 1500;
    int layer = 0;
    Box chassis{{0, 0, 0}, {2, 1, 4}};
    std::vector<WheelDesc> wheels;
    // Bullet's suspension model scales stiffness and damping by the chassis mass.
    float suspensionStiffness = 20;
    float dampingCompression = 2.3f;
    float dampingRelaxation = 4.4f;
    float frictionSlip = 1.5f;
    float rollInfluence = 0.1f;
    // Newtons per wheel. 0 derives it from the mass (see kSuspensionForceHeadroom): a bus weighs many
    // times what Bullet's default of 6000 N can carry.
    float maxSuspensionForce = 0;
    float engineForce = 2000;      // per driven wheel at full throttle
    float brakeForce = 8000;       // per wheel at full brake, newtons at most
    float handbrakeForce = 16000;  // per hand-brake wheel at full hand brake
    float maxSteerDegrees = 30;
    // Per second: the chassis's turning about its up axis is pulled this fast toward the turn its
    // steered wheels ask for at its speed, as a heavy vehicle's tyres hold it. 0: the tyres alone.
    float yawDamping = 0;
};

// What the driver asks for. Values outside their range are clamped; a NaN counts as 0.
struct VehicleControls {
    float throttle = 0;   // -1 (full reverse) .. 1
    float brake = 0;      // 0 .. 1
    float handbrake = 0;  // 0 .. 1
    float steer = 0;      // -1 (full left) .. 1 (full right)
};

struct WheelState {
    Vec3 position;           // centre of the wheel, world
    Quat rotation;           // world orientation, steering and spin included; the axle is the local X axis
    float steerDegrees = 0;  // positive to the right
    float spinRadians = 0;
    float suspensionLength = 0;
    float travel = 0;  // rest length less the suspension's length: > 0 pressed in, 0 off the ground
    bool inContact = false;
    float grip = 1;  // 1 rolling, falling towards 0 as the tyre slides (Bullet's skid measure)
};

struct OverlapPair {
    ObjectKey body = 0;     // the object owning the moving body
    ObjectKey trigger = 0;  // the object owning the trigger
    friend auto operator<=>(const OverlapPair&, const OverlapPair&) = default;
};

struct OverlapEvent {
    OverlapPair pair;
    bool began = false;  // false: the overlap ended
    friend bool operator==(const OverlapEvent&, const OverlapEvent&) = default;
};

}  // namespace br
