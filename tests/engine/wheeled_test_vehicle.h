// A vehicle whose speed, controls and wheels a test sets, as a physics vehicle would report them.
#pragma once

#include <span>
#include <vector>

#include "platform/vehicle.h"
#include "platform/vehicle_wheels.h"

namespace br::engine::test {

// Keeps speed, driver controls and wheel poses in public fields that a test writes directly, and
// reports them back unchanged. The other setters do nothing: control and engine always read true,
// and brake torque reads 0.
class WheeledTestVehicle final : public VehicleController, public VehicleWheels {
public:
    const char* typeName() const override { return "WheeledTestVehicle"; }
    float speed() const override { return kmh; }
    void setSpeed(float v) override { kmh = v; }
    bool canControl() const override { return true; }
    void setCanControl(bool) override {}
    bool engineRunning() const override { return true; }
    void setEngineRunning(bool) override {}
    float brakeTorque() const override { return 0; }
    void setBrakeTorque(float) override {}
    void setThrottleInput(float) override {}
    void setBrakeInput(float) override {}
    void setHandbrakeInput(float) override {}
    void setSteerInput(float) override {}
    DriverControls driverControls() const override { return controls; }
    void setDriverControls(const DriverControls& c) override { controls = c; }
    // The span looks into the vector's own storage, so resizing or replacing `wheels` invalidates
    // a span obtained earlier.
    std::span<const WheelPose> wheelPoses() const override { return wheels; }

    float kmh = 0;
    DriverControls controls;
    // Starts with four identical poses; a test may change the number.
    std::vector<WheelPose> wheels = std::vector<WheelPose>(4, WheelPose{0, 0, true, 1});
};

}  // namespace br::engine::test
