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
    // The inputs as game code writes them (a scripted stop writes 199000 to hold the bus). They stay
    // as written; a physics vehicle applies them, within what its wheels can take, while canControl()
    // is off.
    virtual void setThrottleInput(float v) = 0;
    virtual void setBrakeInput(float v) = 0;
    virtual void setHandbrakeInput(float v) = 0;
    virtual void setSteerInput(float v) = 0;

    // The player's own controls (buttons, keys, a game controller, the autopilot), a channel apart
    // from the inputs above, so a scripted stop's values do not hold the bus once control returns.
    // A physics vehicle drives by these while canControl() is on.
    struct DriverControls {
        float throttle = 0;   // -1 .. 1
        float brake = 0;      // 0 .. 1
        float handbrake = 0;  // 0 .. 1
        float steer = 0;      // -1 (left) .. 1 (right)
        friend bool operator==(const DriverControls&, const DriverControls&) = default;
    };
    virtual DriverControls driverControls() const = 0;
    // The brake now drives backwards (a reverse gear the driver engaged by holding the brake at
    // a standstill); a vehicle without one never is.
    virtual bool inReverse() const { return false; }
    virtual void setDriverControls(const DriverControls& controls) = 0;
};

class FollowCamera : public Component {
public:
    static constexpr const char* kTypeName = "FollowCamera";
    virtual VehicleController* target() const = 0;
    virtual void setTarget(VehicleController* vehicle) = 0;
};

}  // namespace br
