// A drivable vehicle's state along the route of the current level, and the scene pieces that
// belong to the vehicle: guidance arrow, boarding point, controller, seated passengers, boarding
// camera.
#pragma once

#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/vehicle.h"

namespace br {

class LevelProperties;

class pBusProperties final : public Component {
public:
    BR_COMPONENT_TYPE("pBusProperties")

    ObjectRef _arrow;
    ObjectRef lookAtPoint;  // the door: where boarding passengers walk to and look at
    int _totalCheckpoints = 0;
    int _currentCheckpointNumber = 0;  // checkpoints passed, also the index of the next one
    ObjectRef _checkpoint;             // the arrow's target: the next checkpoint, then the finish
    ObjectRef _finishline;
    bool isLevelComplete = false;
    Ref<LevelProperties> _levelProperties;
    Ref<VehicleController> vehicleController;
    ObjectRef sitiedPassangers;
    bool isCheck = false;  // a pick-up is in progress
    Ref<Rigidbody> vehicleBody;
    ObjectRef busCamera;

    void describe(Describer& d) override;
};

}  // namespace br
