// A vehicle controller that needs no physics engine; the app chooses it for "VehicleController".
#pragma once

#include <algorithm>

#include "platform/vehicle.h"

namespace br::null {

// Moves its object along its forward axis from the driver inputs; enough to drive a level until a
// physics vehicle takes its place.
class KinematicVehicle final : public VehicleController {
public:
    const char* typeName() const override { return kTypeName; }
    float speed() const override { return speed_; }
    void setSpeed(float kmh) override { speed_ = std::max(0.0f, kmh); }
    bool canControl() const override { return canControl_; }
    void setCanControl(bool on) override { canControl_ = on; }
    bool engineRunning() const override { return engineRunning_; }
    void setEngineRunning(bool on) override { engineRunning_ = on; }
    float brakeTorque() const override { return brakeTorque_; }
    void setBrakeTorque(float torque) override { brakeTorque_ = torque; }
    void setThrottleInput(float v) override { throttle_ = v; }
    void setBrakeInput(float v) override { brake_ = v; }
    void setHandbrakeInput(float v) override { handbrake_ = v; }
    void setSteerInput(float v) override { steer_ = v; }
    // Without physics there is one set of inputs: the player's controls are written into it.
    DriverControls driverControls() const override { return {throttle_, brake_, handbrake_, steer_}; }
    void setDriverControls(const DriverControls& c) override {
        throttle_ = c.throttle;
        brake_ = c.brake;
        handbrake_ = c.handbrake;
        steer_ = c.steer;
    }
    void FixedUpdate() override;
    void describe(Describer& d) override {
        d.field("maxSpeed", maxSpeed, FieldRule::atLeast(0).about("km/h"));
        d.field("acceleration", acceleration, FieldRule::note("km/h per second at full throttle"));
        d.field("turnRate", turnRate, FieldRule::note("degrees per second at full steer and full speed"));
        d.field("canControl", canControl_);
        d.field("engineRunning", engineRunning_);
        d.field("brakeTorque", brakeTorque_, FieldRule::atLeast(0).about("any torque above 0 brakes fully"));
        d.field("throttleInput", throttle_, FieldRule::between(-1, 1));
        d.field("brakeInput", brake_, FieldRule::between(0, 1));
        d.field("handbrakeInput", handbrake_, FieldRule::between(0, 1));
        d.field("steerInput", steer_, FieldRule::between(-1, 1).about("-1 full left, 1 full right"));
    }
    float maxSpeed = 60;      // km/h
    float acceleration = 12;  // km/h per second at full throttle
    float turnRate = 45;      // degrees per second at full steer and full speed

private:
    float speed_ = 0, throttle_ = 0, brake_ = 0, handbrake_ = 0, steer_ = 0, brakeTorque_ = 0;
    bool canControl_ = true, engineRunning_ = true;
};

}  // namespace br::null
