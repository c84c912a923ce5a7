// The wheels of a vehicle as its physics last placed them, for whatever draws them. A vehicle
// controller that simulates wheels offers this beside its VehicleController.
#pragma once

#include <span>

namespace br {

struct WheelPose {
    float steerDegrees = 0;  // positive to the right
    float spinRadians = 0;   // about the axle, growing as the vehicle rolls forward
    bool inContact = false;
    float grip = 1;  // 1 rolling, towards 0 as the tyre slides over the road
    // Metres the wheel sits above where it rests on an unladen suspension, along the vehicle's up
    // axis: the spring pressed in by the load or a bump; below it negative. 0 off the ground.
    float travel = 0;
};

class VehicleWheels {
public:
    virtual ~VehicleWheels() = default;
    // In the order the vehicle lists its wheels (front left, front right, then the rear axles left
    // first); empty before the first physics step.
    virtual std::span<const WheelPose> wheelPoses() const = 0;
};

}  // namespace br
