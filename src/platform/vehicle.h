// The vehicle physics controller and its follow camera, as the game drives them.
#pragma once

#include "platform/scene.h"

namespace br {

class VehicleController : public Component {
public:
    static constexpr const char* kTypeName = "VehicleController";
    virtual float speed() const = 0;  // km/h, signed
    // Setting 0 stops the vehicle at once, moving and turning.
    virtual void setSpeed(float kmh) = 0;
    virtual bool canControl() const = 0;
    virtual void setCanControl(bool on) = 0;
    virtual bool engineRunning() const = 0;
    virtual void setEngineRunning(bool on) = 0;
    virtual float brakeTorque() const = 0;
    virtual void setBrakeTorque(float torque) = 0;
    // Driver inputs, each from 0 to 1 (steer from -1 to 1).
    virtual void setThrottleInput(float v) = 0;
    virtual void setBrakeInput(float v) = 0;
    virtual void setHandbrakeInput(float v) = 0;
    virtual void setSteerInput(float v) = 0;
};

class FollowCamera : public Component {
public:
    static constexpr const char* kTypeName = "FollowCamera";
    virtual VehicleController* target() const = 0;
    virtual void setTarget(VehicleController* vehicle) = 0;
};

}  // namespace br
