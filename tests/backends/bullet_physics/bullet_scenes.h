// Small worlds the Bullet backend tests build: a flat ground and a bus on four wheels.
#pragma once

#include <cmath>

#include "backends/bullet_physics/bullet_world.h"

namespace br::bullet_scenes {

constexpr ObjectKey kGround = 1;
constexpr ObjectKey kBus = 2;
constexpr float kStep = 0.02f;

// A static slab whose top face is y = 0.
inline BodyId addGround(BulletWorld& world, int layer = 0) {
    BodyDesc ground;
    ground.owner = kGround;
    ground.pose.position = {0, -1, 0};
    ground.boxes = {Box{{}, {400, 2, 400}}};
    ground.layer = layer;
    return world.addBody(ground);
}

inline BodyDesc unitBox(ObjectKey owner, Vec3 at, float mass = 1) {
    BodyDesc box;
    box.owner = owner;
    box.pose.position = at;
    box.mass = mass;
    return box;
}

// A heavy city bus: 9 t, rear-wheel drive, the body's origin at axle height. Static sag on its springs is
// about 0.12 m, so at rest the origin sits near y = 0.18 and the chassis floor near y = 0.38.
inline VehicleDesc busDesc(Vec3 at = {0, 1.0f, 0}) {
    VehicleDesc bus;
    bus.owner = kBus;
    bus.pose.position = at;
    bus.mass = 9000;
    bus.layer = 8;
    bus.chassis = Box{{0, 1.2f, 0}, {2.5f, 2.0f, 10.0f}};
    bus.engineForce = 12000;
    bus.brakeForce = 20000;
    bus.handbrakeForce = 40000;
    bus.frictionSlip = 2.0f;
    for (float z : {3.5f, -3.5f})
        for (float x : {1.1f, -1.1f}) {
            WheelDesc w;
            w.connection = {x, 0.6f, z};
            w.radius = 0.5f;
            w.suspensionRestLength = 0.4f;
            w.suspensionTravel = 0.3f;
            w.steered = z > 0;
            w.driven = z < 0;
            w.handbrake = z < 0;
            bus.wheels.push_back(w);
        }
    return bus;
}

inline void run(BulletWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) world.step(kStep);
}

// Yaw in degrees of a rotation, positive when +Z (forward) turns towards +X (right).
inline float yawDegrees(Quat q) {
    const Vec3 forward = q.rotate({0, 0, 1});
    return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
}

}  // namespace br::bullet_scenes
