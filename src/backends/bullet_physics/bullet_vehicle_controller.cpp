/*
 * Turns a vehicle's tuning fields and inputs into what the raycast vehicle world takes:
 * vehicleDesc builds the static description, and stepControls gives the control fractions for one
 * fixed step. stepControls reads either the driver's channel, through judgeReverse and easedSteer,
 * or the inputs written by the game. The steering position, reverse gear and brake hold time carry
 * over between steps, so stepControls must run once per step with that step's length. The steer
 * fraction is scaled by the same widest angle that vehicleDesc reports, so the two must change
 * together.
 */
#include "backends/bullet_physics/bullet_vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/describe.h"

namespace br {
namespace {

// Clamping alone would let NaN through. Infinity also becomes 0, so an infinite pedal value reads
// as released, not as fully pressed.
float finiteOr0(float v) { return std::isfinite(v) ? v : 0.0f; }
float fraction(float v) { return std::clamp(finiteOr0(v), 0.0f, 1.0f); }
float signedFraction(float v) { return std::clamp(finiteOr0(v), -1.0f, 1.0f); }
// A pedal counts as down past this, so a pad's trigger resting a little off zero does nothing.
constexpr float kPedalDown = 0.1f;

}  // namespace

// Leaves a request for takeSpeedRequest to collect; a second call before that replaces the first.
// A value that isn't finite counts as 0, so it straightens the wheels too.
void BulletVehicleController::setSpeed(float kmh) {
    speed_ = finiteOr0(kmh);
    // Stopped (or set going) by the game: the wheels straighten with it.
    if (speed_ == 0) steer_ = 0;
    speedRequest_ = speed_;
}

// Hands each request over once. A request for 0 is a real one, distinct from an empty result, so
// test whether there is a value, not what it is.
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

// Some limits are enforced again where the values are used, such as the 0.05 m radius floor in
// vehicleDesc; change both together.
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
    d.field("steerRate", steerRate,
            FieldRule::atLeast(0).about("lock fractions a second the wheels turn toward a held key"));
    d.field("steerReturnRate", steerReturnRate,
            FieldRule::atLeast(0).about("lock fractions a second they come back to centre"));
    d.field("yawDamping", yawDamping,
            FieldRule::atLeast(0).about("per second: how fast the chassis's turning follows the front wheels"));
    d.field("reverseEngageKmh", reverseEngageKmh,
            FieldRule::atLeast(0).about("km/h under which a held brake engages reverse"));
    d.field("reverseEngageSeconds", reverseEngageSeconds,
            FieldRule::atLeast(0).about("seconds the brake is held there first"));
    d.field("reverseMaxSpeed", reverseMaxSpeed, FieldRule::atLeast(0).about("km/h the bus reverses at most"));
    d.field("reverseTorqueShare", reverseTorqueShare,
            FieldRule::between(0, 1).about("share of the engine torque in reverse"));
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
    d.field("inReverse", reverse_);
}

// Wheels are added left then right, axle by axle from the steered one, and their index in the
// world follows that order. Owner, pose and layer are not filled in here.
VehicleDesc BulletVehicleController::vehicleDesc(const Box& chassis, float mass) const {
    VehicleDesc v;
    v.mass = mass;
    v.chassis = chassis;
    // The floor keeps the divisions below finite. With a 0.5 m radius, 1000 newton metres become
    // 2000 newtons at the tyre.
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
    // Any count other than 6 gives four wheels.
    if (wheelCount == 6) axle(secondRearAxle, false);
    v.suspensionStiffness = suspensionStiffness;
    v.frictionSlip = frictionSlip;
    v.rollInfluence = rollInfluence;
    // The world takes forces at the tyre: a torque over the wheel's radius.
    v.engineForce = std::max(0.0f, finiteOr0(engineTorque)) / radius;
    v.brakeForce = std::max(0.0f, finiteOr0(maxBrakeTorque)) / radius;
    v.handbrakeForce = std::max(0.0f, finiteOr0(maxHandbrakeTorque)) / radius;
    // The widest lock any speed can call for, so the fraction from stepControls stays within -1 to
    // 1 and isn't cut by setControls. The floor of 1 avoids a division by zero there.
    v.maxSteerDegrees = std::max({1.0f, finiteOr0(maxSteerAngle), finiteOr0(highSpeedSteerAngle)});
    v.yawDamping = std::max(0.0f, finiteOr0(yawDamping));
    return v;
}

// Moves the kept lock fraction toward the wanted one by at most rate times seconds and returns it.
// At a rate of 2 and steps of 0.02 s that is 0.04 a step, so 25 steps from centre to full lock.
float BulletVehicleController::easedSteer(float wanted, float seconds) {
    wanted = signedFraction(wanted);
    const float back = std::max(0.0f, finiteOr0(steerReturnRate));
    const float in = std::max(0.0f, finiteOr0(steerRate));
    // The other side: back through the centre first, at the return's pace.
    if (wanted * steer_ < 0) {
        // At a return rate of 4 and 0.02 s, 0.5 goes to 0.42. Once less than a step remains, or
        // with no return rate, it snaps to centre and starts toward the other side in the same
        // call.
        if (back > 0 && std::fabs(steer_) > back * seconds) return steer_ -= std::copysign(back * seconds, steer_);
        steer_ = 0;
    }
    // Easing off on the same side, say from 1 to 0.3, also uses the return rate.
    const float rate = std::fabs(wanted) < std::fabs(steer_) ? back : in;
    // No rate set: the wheels follow at once.
    if (rate <= 0) return steer_ = wanted;
    steer_ += std::clamp(wanted - steer_, -rate * seconds, rate * seconds);
    return steer_;
}

void BulletVehicleController::judgeReverse(float speedKmh, float seconds) {
    const DriverControls& d = driver_;
    // The throttle goes forward at once; the hand brake holds the bus where it is.
    if (d.throttle > kPedalDown || d.handbrake > kPedalDown) {
        reverse_ = false;
        brakeHeldStill_ = 0;
        return;
    }
    // Only the wait is reset. Reverse stays engaged, so lifting the brake and pressing it again
    // backs up without a new wait.
    if (d.brake <= kPedalDown) {
        brakeHeldStill_ = 0;
        return;
    }
    // Once engaged, reverse is not dropped for going faster than reverseEngageKmh.
    if (reverse_) return;
    if (std::fabs(speedKmh) < reverseEngageKmh) {
        brakeHeldStill_ += seconds;
        // Summed step by step, 0.3 s of 0.02 s steps falls a hair short of 0.3.
        if (brakeHeldStill_ + 1e-4f >= reverseEngageSeconds) reverse_ = true;
    } else {
        // The hold must be unbroken: one step at or above the limit starts the count again.
        brakeHeldStill_ = 0;
    }
}

// The speed is signed, negative when rolling backwards.
VehicleControls BulletVehicleController::stepControls(float speedKmh, float seconds) {
    seconds = std::max(0.0f, finiteOr0(seconds));
    VehicleControls c;
    const float speed = std::fabs(speedKmh);
    if (canControl_) {
        // Runs before the pedals are read, so the step that engages reverse already drives
        // backwards.
        judgeReverse(speedKmh, seconds);
        c.throttle = signedFraction(driver_.throttle);
        c.brake = fraction(driver_.brake);
        c.handbrake = fraction(driver_.handbrake);
        if (reverse_) {
            // The brake pedal is now the reverse pedal, held to a walking pace's few times.
            c.throttle = -c.brake * std::clamp(finiteOr0(reverseTorqueShare), 0.0f, 1.0f);
            // Cleared after the throttle has been taken from it; left set, it would brake against
            // the engine.
            c.brake = 0;
            if (-speedKmh >= reverseMaxSpeed) c.throttle = 0;
        }
        // With locks of 40 and 10 degrees and highSpeed 80, 40 km/h gives t 0.5 and 25 degrees;
        // full steer becomes 25 / 40 = 0.625, which the world turns back into 25 degrees.
        const float t = highSpeed > 0 ? std::clamp(speed / highSpeed, 0.0f, 1.0f) : 1.0f;
        const float steerDegrees = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * t;
        const float widest = std::max({1.0f, maxSteerAngle, highSpeedSteerAngle});
        // Easing works on the lock fraction before scaling, so its pace in fractions doesn't
        // depend on speed.
        c.steer = easedSteer(driver_.steer, seconds) * steerDegrees / widest;
    } else {
        // Written values such as 199000 mean "as hard as you can": the wheels give their most.
        c.throttle = signedFraction(throttleInput_);
        const float torque = maxBrakeTorque > 0 ? finiteOr0(brakeTorque_) / maxBrakeTorque : 0.0f;
        // The stronger of the two written brakes wins.
        c.brake = std::max(fraction(brakeInput_), fraction(torque));
        c.handbrake = fraction(handbrakeInput_);
        // Written steering is neither eased nor narrowed with speed.
        c.steer = signedFraction(steerInput_) * maxSteerAngle / std::max({1.0f, maxSteerAngle, highSpeedSteerAngle});
        // The game holds the bus: the player's gear and wheels start afresh when it lets go.
        steer_ = 0;
        reverse_ = false;
        brakeHeldStill_ = 0;
    }
    // Brakes and steering still work with the engine off.
    if (!engineRunning_) c.throttle = 0;
    // The product is positive only when the throttle pushes the way the vehicle already moves, so
    // throttle against the motion still slows it above maxSpeed.
    if (speed >= maxSpeed && speedKmh * c.throttle > 0) c.throttle = 0;
    return c;
}

}  // namespace br
