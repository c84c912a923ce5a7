// A drivable vehicle's state along the route of the current level, and the scene pieces that
// belong to the vehicle: guidance arrow, boarding point, controller, seated passengers, boarding
// camera. Spawning the vehicle prepares the route; touching trigger volumes passes checkpoints,
// collects coins, accepts the finish and starts a passenger pick-up.
#pragma once

#include <memory>

#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/vehicle.h"

namespace br {

class LevelProperties;
class PickupProperties;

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
    void OnEnable() override;     // prepares the route of the current level
    void FixedUpdate() override;  // turns the arrow to the target
    void OnTriggerEnter(GameObject& other) override;

    Sequence TriggerEnterCor(ObjectRef other);
    Sequence hideCheckpointFX(ObjectRef obj);

private:
    void passCheckpoint();
    void collectCoin(GameObject& coin);
    void acceptFinish();
    // The pick-up's start; the boarding runs from the fade's completion.
    bool startPickUp(GameObject& point, Ref<PickupProperties>& pickup);
    void stopForBoarding();
    void board(Ref<PickupProperties> pickup);
    void arrive(ObjectRef passenger, std::shared_ptr<int> boarded, int passengers);
    void returnControl();
    void showCheckpointCount();
};

}  // namespace br
