// The vehicle the game drives under real physics: a raycast vehicle of the Bullet world, its chassis
// the object's box collider and its mass the object's Rigidbody. BulletPhysicsStep finds it among the
// scene's vehicles and drives it each fixed step.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "backends/bullet_physics/physics_types.h"
#include "platform/vehicle_controller_state.h"
#include "platform/vehicle_wheels.h"

namespace br {

class BulletVehicleController final : public VehicleControllerState, public VehicleWheels {
public:
    const char* typeName() const override { return kTypeName; }

    // speed() is as of the last physics step; a speed just set reads back until the next.
    // Takes effect at the next step, along the vehicle's forward axis; 0 also stops it turning.
    void setSpeed(float kmh) override;
    DriverControls driverControls() const override { return driver_; }
    void setDriverControls(const DriverControls& controls) override { driver_ = controls; }

    void describe(Describer& d) override;

    // The wheels and limits, from the fields. `chassis` is the chassis box in the object's frame; a
    // wheel count other than 4 or 6, which scene files cannot give, is taken as 4.
    VehicleDesc vehicleDesc(const Box& chassis, float mass) const;
    // What the wheels are asked for this step at `speedKmh`: the player's controls while control is
    // on, else the written inputs and brake torque within what the wheels can take. Called once per
    // fixed step with its length: the steering eases toward what the driver asks and the reverse
    // gear is judged here, so a run stays the same step for step however the frames fall.
    VehicleControls stepControls(float speedKmh, float seconds);
    // Where the driver's steering has eased to, -1 .. 1 of the lock at the present speed.
    float steerNow() const { return steer_; }
    // The driver's brake pedal has been held at a standstill long enough: it now drives backwards.
    bool inReverse() const override { return reverse_; }
    std::optional<float> takeSpeedRequest();
    void reportSpeed(float kmh) { speed_ = kmh; }
    // The wheels as the last step left them: front axle first, left before right.
    void reportWheels(std::span<const WheelState> wheels);
    std::span<const WheelPose> wheelPoses() const override { return wheelPoses_; }

    // Wheels: 4 (one steered front axle, one driven rear axle) or 6 (a second driven rear axle).
    int wheelCount = 4;
    float wheelRadius = 0.5f;
    float track = 2.1f;      // between the left and right wheels, metres
    float frontAxle = 3.5f;  // along +Z from the object's origin
    float rearAxle = -3.0f;
    float secondRearAxle = -4.4f;  // the 6-wheeler's other rear axle
    float wheelHeight = 0.6f;      // top of the suspension above the object's origin
    float suspensionRestLength = 0.4f;
    float suspensionTravel = 0.3f;
    float suspensionStiffness = 20;
    float frictionSlip = 1.6f;
    float rollInfluence = 0.05f;
    // Torques per wheel, newton metres: the engine's at full throttle on each driven wheel, the most
    // the brakes and the hand brake can hold.
    float engineTorque = 4000;
    float maxBrakeTorque = 12000;
    float maxHandbrakeTorque = 20000;
    // Steering narrows with speed, from maxSteerAngle standing to highSpeedSteerAngle at
    // highSpeed km/h and above; the engine gives nothing beyond maxSpeed.
    float maxSteerAngle = 35;
    float highSpeedSteerAngle = 8;
    float highSpeed = 80;
    float maxSpeed = 90;
    // A key is all or nothing: the wheels turn toward its lock at steerRate (of the lock per
    // second) and come back to the centre at steerReturnRate, faster, so a tap is a small
    // correction and letting go straightens the bus at once.
    float steerRate = 5;
    float steerReturnRate = 8;
    // Per second: how fast the chassis's turning is pulled to what its front wheels ask, as a
    // heavy bus's tyres hold it, so it neither spins on a corner nor turns on after the wheels
    // straighten. 0 leaves the tyres alone.
    float yawDamping = 8;
    // Reverse: the brake held below reverseEngageKmh for reverseEngageSeconds drives backwards,
    // with reverseTorqueShare of the engine's torque, no faster than reverseMaxSpeed km/h.
    float reverseEngageKmh = 1;
    float reverseEngageSeconds = 0.3f;
    float reverseMaxSpeed = 15;
    float reverseTorqueShare = 0.6f;

private:
    float easedSteer(float wanted, float seconds);
    void judgeReverse(float speedKmh, float seconds);

    std::optional<float> speedRequest_;
    DriverControls driver_;
    std::vector<WheelPose> wheelPoses_;
    float steer_ = 0;
    bool reverse_ = false;
    float brakeHeldStill_ = 0;  // seconds the brake has been held at a standstill
};

}  // namespace br
