#include "backends/bullet_physics/bullet_vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/describe.h"

namespace br {
namespace {

float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }
float fraction(float v) { return std::clamp(finiteOr0(v), 0.0f, 1.0f); }
float signedFraction(float v) { return std::clamp(finiteOr0(v), -1.0f, 1.0f); }

}  // namespace

void BulletVehicleController::setSpeed(float kmh) {
    speed_ = finiteOr0(kmh);
    speedRequest_ = speed_;
}

std::optional<float> BulletVehicleController::takeSpeedRequest() {
    auto r = speedRequest_;
    speedRequest_.reset();
    return r;
}

void BulletVehicleController::reportWheels(std::span<const WheelState> wheels) {
    wheelPoses_.resize(wheels.size());
    for (std::size_t i = 0; i < wheels.size(); ++i)
        wheelPoses_[i] = {wheels[i].steerDegrees, wheels[i].spinRadians, wheels[i].inContact, wheels[i].grip,
                          wheels[i].travel};
}

void BulletVehicleController::describe(Describer& d) {
    d.field("wheelCount", wheelCount);
    d.field("wheelRadius", wheelRadius);
    d.field("track", track);
    d.field("frontAxle", frontAxle);
    d.field("rearAxle", rearAxle);
    d.field("secondRearAxle", secondRearAxle);
    d.field("wheelHeight", wheelHeight);
    d.field("suspensionRestLength", suspensionRestLength);
    d.field("suspensionTravel", suspensionTravel);
    d.field("suspensionStiffness", suspensionStiffness);
    d.field("frictionSlip", frictionSlip);
    d.field("rollInfluence", rollInfluence);
    d.field("engineTorque", engineTorque);
    d.field("maxBrakeTorque", maxBrakeTorque);
    d.field("maxHandbrakeTorque", maxHandbrakeTorque);
    d.field("maxSteerAngle", maxSteerAngle);
    d.field("highSpeedSteerAngle", highSpeedSteerAngle);
    d.field("highSpeed", highSpeed);
    d.field("maxSpeed", maxSpeed);
    d.field("canControl", canControl_);
    d.field("engineRunning", engineRunning_);
    d.field("brakeTorque", brakeTorque_);
    d.field("throttleInput", throttleInput_);
    d.field("brakeInput", brakeInput_);
    d.field("handbrakeInput", handbrakeInput_);
    d.field("steerInput", steerInput_);
    // The player's channel, readable beside the written inputs.
    d.field("driverThrottle", driver_.throttle);
    d.field("driverBrake", driver_.brake);
    d.field("driverHandbrake", driver_.handbrake);
    d.field("driverSteer", driver_.steer);
}

VehicleDesc BulletVehicleController::vehicleDesc(const Box& chassis, float mass) const {
    VehicleDesc v;
    v.mass = mass;
    v.chassis = chassis;
    const float radius = std::max(0.05f, finiteOr0(wheelRadius));
    auto axle = [&](float z, bool steered) {
        for (float side : {-0.5f, 0.5f}) {
            WheelDesc w;
            w.connection = {side * track, wheelHeight, z};
            w.radius = radius;
            w.suspensionRestLength = suspensionRestLength;
            w.suspensionTravel = suspensionTravel;
            w.steered = steered;
            w.driven = !steered;
            w.handbrake = !steered;
            v.wheels.push_back(w);
        }
    };
    axle(frontAxle, true);
    axle(rearAxle, false);
    if (wheelCount == 6) axle(secondRearAxle, false);
    v.suspensionStiffness = suspensionStiffness;
    v.frictionSlip = frictionSlip;
    v.rollInfluence = rollInfluence;
    // The world takes forces at the tyre: a torque over the wheel's radius.
    v.engineForce = std::max(0.0f, finiteOr0(engineTorque)) / radius;
    v.brakeForce = std::max(0.0f, finiteOr0(maxBrakeTorque)) / radius;
    v.handbrakeForce = std::max(0.0f, finiteOr0(maxHandbrakeTorque)) / radius;
    v.maxSteerDegrees = std::max({1.0f, finiteOr0(maxSteerAngle), finiteOr0(highSpeedSteerAngle)});
    return v;
}

VehicleControls BulletVehicleController::controlsFor(float speedKmh) const {
    VehicleControls c;
    const float speed = std::fabs(speedKmh);
    if (canControl_) {
        c.throttle = signedFraction(driver_.throttle);
        c.brake = fraction(driver_.brake);
        c.handbrake = fraction(driver_.handbrake);
        const float t = highSpeed > 0 ? std::clamp(speed / highSpeed, 0.0f, 1.0f) : 1.0f;
        const float steerDegrees = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * t;
        const float widest = std::max({1.0f, maxSteerAngle, highSpeedSteerAngle});
        c.steer = signedFraction(driver_.steer) * steerDegrees / widest;
    } else {
        // Written values such as 199000 mean "as hard as you can": the wheels give their most.
        c.throttle = signedFraction(throttleInput_);
        const float torque = maxBrakeTorque > 0 ? finiteOr0(brakeTorque_) / maxBrakeTorque : 0.0f;
        c.brake = std::max(fraction(brakeInput_), fraction(torque));
        c.handbrake = fraction(handbrakeInput_);
        c.steer = signedFraction(steerInput_) * maxSteerAngle / std::max({1.0f, maxSteerAngle, highSpeedSteerAngle});
    }
    if (!engineRunning_) c.throttle = 0;
    if (speed >= maxSpeed && speedKmh * c.throttle > 0) c.throttle = 0;
    return c;
}

}  // namespace br
