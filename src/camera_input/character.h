// The player character as the camera rig sees it: whether it sits in a vehicle, and which. The
// game has no walking character yet; a scene sets these fields (or a control calls
// SetInsideVehicle) and PlayerTracker follows.
#pragma once

#include "platform/scene.h"

namespace br {

// Marks a drivable vehicle that a character can sit in.
class CarModelControl final : public Component {
public:
    BR_COMPONENT_TYPE("CarModelControl")
};

class PhysicsCharacterController final : public Component {
public:
    BR_COMPONENT_TYPE("PhysicsCharacterController")

    bool insideVehicle = false;
    Ref<CarModelControl> targetCar;

    void SetInsideVehicle(bool inside) { insideVehicle = inside; }
    void describe(Describer& d) override {
        d.field("insideVehicle", insideVehicle);
        d.field("targetCar", targetCar);
        d.op("SetInsideVehicle", this, &PhysicsCharacterController::SetInsideVehicle);
    }
};

}  // namespace br
