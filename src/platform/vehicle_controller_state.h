// What every vehicle controller holds alike: its speed, the player-control and engine switches, the
// brake torque and the inputs game code writes, each read and written through VehicleController's
// accessors. A controller keeps only what it does with them (how it moves, what setSpeed means, how
// the player's controls reach the wheels).
#pragma once

#include "platform/vehicle.h"

namespace br {

class VehicleControllerState : public VehicleController {
public:
    float speed() const override { return speed_; }
    bool canControl() const override { return canControl_; }
    void setCanControl(bool on) override { canControl_ = on; }
    bool engineRunning() const override { return engineRunning_; }
    void setEngineRunning(bool on) override { engineRunning_ = on; }
    float brakeTorque() const override { return brakeTorque_; }
    void setBrakeTorque(float torque) override { brakeTorque_ = torque; }
    void setThrottleInput(float v) override { throttleInput_ = v; }
    void setBrakeInput(float v) override { brakeInput_ = v; }
    void setHandbrakeInput(float v) override { handbrakeInput_ = v; }
    void setSteerInput(float v) override { steerInput_ = v; }
    float brakeInput() const { return brakeInput_; }
    float handbrakeInput() const { return handbrakeInput_; }

protected:
    float speed_ = 0;  // km/h, signed
    bool canControl_ = true, engineRunning_ = true;
    float brakeTorque_ = 0, throttleInput_ = 0, brakeInput_ = 0, handbrakeInput_ = 0, steerInput_ = 0;
};

}  // namespace br
