// A vehicle controller that needs no physics engine; the app chooses it for "VehicleController".
#pragma once

#include <algorithm>

#include "platform/vehicle_controller_state.h"

namespace br::null {

// Moves its object along its forward axis from the driver inputs; enough to drive a level until a
// physics vehicle takes its place.
class KinematicVehicle final : public VehicleControllerState {
public:
    const char* typeName() const override { return kTypeName; }
    void setSpeed(float kmh) override { speed_ = std::max(0.0f, kmh); }
    // Without physics there is one set of inputs: the player's controls are written into it.
    DriverControls driverControls() const override {
        return {throttleInput_, brakeInput_, handbrakeInput_, steerInput_};
    }
    void setDriverControls(const DriverControls& c) override {
        throttleInput_ = c.throttle;
        brakeInput_ = c.brake;
        handbrakeInput_ = c.handbrake;
        steerInput_ = c.steer;
    }
    void FixedUpdate() override;
    void describe(Describer& d) override {
        d.field("maxSpeed", maxSpeed, FieldRule::atLeast(0).about("km/h"));
        d.field("acceleration", acceleration, FieldRule::note("km/h per second at full throttle"));
        d.field("turnRate", turnRate, FieldRule::note("degrees per second at full steer and full speed"));
        d.field("canControl", canControl_);
        d.field("engineRunning", engineRunning_);
        d.field("brakeTorque", brakeTorque_, FieldRule::atLeast(0).about("any torque above 0 brakes fully"));
        d.field("throttleInput", throttleInput_, FieldRule::between(-1, 1));
        d.field("brakeInput", brakeInput_, FieldRule::between(0, 1));
        d.field("handbrakeInput", handbrakeInput_, FieldRule::between(0, 1));
        d.field("steerInput", steerInput_, FieldRule::between(-1, 1).about("-1 full left, 1 full right"));
    }
    float maxSpeed = 60;      // km/h
    float acceleration = 12;  // km/h per second at full throttle
    float turnRate = 45;      // degrees per second at full steer and full speed
};

}  // namespace br::null
