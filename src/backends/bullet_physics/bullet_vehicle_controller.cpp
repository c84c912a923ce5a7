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
    d.field("wheelCount", wheelCount,
            FieldRule::oneOf({4, 6}).about(
                "a steered front axle and a driven rear axle, or a second driven rear axle at secondRearAxle"));
    d.field("wheelRadius", wheelRadius, FieldRule::atLeast(0.05).about("metres"));
    d.field("track", track, FieldRule::note("between the left and right wheels, metres"));
    d.field("frontAxle", frontAxle, FieldRule::note("along +Z from the object's origin, metres"));
    d.field("rearAxle", rearAxle, FieldRule::note("along +Z from the object's origin, metres"));
    d.field("secondRearAxle", secondRearAxle, FieldRule::note("the 6-wheeler's other rear axle, along +Z"));
    d.field("wheelHeight", wheelHeight, FieldRule::note("top of the suspension above the object's origin"));
    d.field("suspensionRestLength", suspensionRestLength);
    d.field("suspensionTravel", suspensionTravel);
    d.field("suspensionStiffness", suspensionStiffness);
    d.field("frictionSlip", frictionSlip);
    d.field("rollInfluence", rollInfluence);
    d.field("engineTorque", engineTorque,
            FieldRule::atLeast(0).about("newton metres on each driven wheel at full throttle"));
    d.field("maxBrakeTorque", maxBrakeTorque,
            FieldRule::atLeast(0).about("newton metres the brakes hold on each wheel"));
    d.field("maxHandbrakeTorque", maxHandbrakeTorque,
            FieldRule::atLeast(0).about("newton metres the hand brake holds on each rear wheel"));
    d.field("maxSteerAngle", maxSteerAngle, FieldRule::note("degrees of full lock standing"));
    d.field("highSpeedSteerAngle", highSpeedSteerAngle, FieldRule::note("degrees of full lock at highSpeed"));
    d.field("highSpeed", highSpeed, FieldRule::note("km/h from which steering is narrowest"));
    d.field("maxSpeed", maxSpeed, FieldRule::note("km/h beyond which the engine gives nothing"));
    d.field("canControl", canControl_);
    d.field("engineRunning", engineRunning_);
    d.field("brakeTorque", brakeTorque_,
            FieldRule::atLeast(0).about("written brake, newton metres; maxBrakeTorque and above brake fully"));
    d.field("throttleInput", throttleInput_, FieldRule::between(-1, 1));
    d.field("brakeInput", brakeInput_, FieldRule::between(0, 1));
    d.field("handbrakeInput", handbrakeInput_, FieldRule::between(0, 1));
    d.field("steerInput", steerInput_, FieldRule::between(-1, 1).about("-1 full left, 1 full right"));
    // The player's channel, readable beside the written inputs.
    d.field("driverThrottle", driver_.throttle, FieldRule::between(-1, 1));
    d.field("driverBrake", driver_.brake, FieldRule::between(0, 1));
    d.field("driverHandbrake", driver_.handbrake, FieldRule::between(0, 1));
    d.field("driverSteer", driver_.steer, FieldRule::between(-1, 1).about("-1 full left, 1 full right"));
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
