/*
 * Advances the vehicle by one fixed step: the inputs change the speed, which then turns and moves
 * the transform.
 */
#include "platform/null/kinematic_vehicle.h"

#include <algorithm>

#include "platform/runtime.h"

namespace br::null {

void KinematicVehicle::FixedUpdate() {
    const float dt = runtime().time().fixedDeltaTime();
    const float drive = canControl_ && engineRunning_ ? throttleInput_ : 0.0f;
    const float stopping = std::max({brakeInput_, handbrakeInput_, brakeTorque_ > 0 ? 1.0f : 0.0f});
    // Full brake outweighs full throttle: at the default acceleration, (1 - 2) * 12 loses 12 km/h
    // per second.
    speed_ += (drive - stopping * 2.0f) * acceleration * dt;
    speed_ = std::clamp(speed_, 0.0f, maxSpeed);
    if (speed_ <= 0) return;
    Transform& t = transform();
    // Steering fades in below 20 km/h: at 10 the last factor is 0.5.
    const float yaw = (canControl_ ? steerInput_ : 0.0f) * turnRate * dt * std::min(1.0f, speed_ / 20.0f);
    t.rotateAround(t.position(), {0, 1, 0}, yaw);
    t.setPosition(t.position() + t.rotation().rotate({0, 0, 1}) * (speed_ / 3.6f * dt));
}

}  // namespace br::null
