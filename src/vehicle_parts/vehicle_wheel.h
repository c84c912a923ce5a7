// Turns a wheel drawn on a vehicle as the vehicle's physics turns it: steered about the vehicle's
// up axis, rolling about its axle, and riding up and down the vehicle's up axis as its suspension
// gives. It sits on a wheel object under the vehicle (the vehicle's own child, or deeper under
// parts that are not turned) and moves only that object, which has no collider, so the physics
// never feels it: a vehicle's chassis is the box on its own object alone. The wheel's pose as the
// scene sets it is its rest pose on an unladen suspension: a cylinder laid on its side there rolls
// about the vehicle's X axis.
//
// A vehicle that reports no wheels (the kinematic one fixtures use) rolls it by its speed alone
// and leaves it at rest height.
#pragma once

#include "platform/describe.h"
#include "platform/scene.h"
#include "platform/vehicle.h"
#include "platform/vehicle_wheels.h"
#include "vehicle_parts/found_component.h"
#include "platform/types.h"

namespace br::vehicle {

class VehicleWheel final : public Component {
public:
    BR_COMPONENT_TYPE("VehicleWheel")
    void describe(Describer& d) override {
        d.field("wheel", wheel,
                FieldRule::between(0, 5).about("0 front left, 1 front right, then each rear axle left first"));
        d.field("radius", radius);
    }
    void Awake() override;
    void LateUpdate() override;

    int wheel = 0;        // the vehicle's wheel: 0 front left, 1 front right, then rear axles left first
    float radius = 0.5f;  // metres, for rolling by speed when the vehicle reports no wheels

    float steerDegrees() const { return steerDegrees_; }
    float spinRadians() const { return spinRadians_; }
    float travel() const { return travel_; }  // metres above the rest position, as last shown

private:
    FoundComponent<VehicleController> vehicle_;
    const VehicleController* castFrom_ = nullptr;  // the vehicle `wheels_` was cast from
    const VehicleWheels* wheels_ = nullptr;
    Quat rest_, shown_;
    Vec3 restPosition_, shownPosition_;
    float steerDegrees_ = 0, spinRadians_ = 0, travel_ = 0;
};

}  // namespace br::vehicle
