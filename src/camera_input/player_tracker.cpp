/*
 * Rewrites the rig's target on every Update from the character's insideVehicle flag, so a target
 * set elsewhere lasts only until the next one.
 */
#include "camera_input/player_tracker.h"

namespace br {

void PlayerTracker::Update() {
    CamTarget* rig = camTarget.get();
    PhysicsCharacterController* player = playerController.get();
    if (!rig) return missing_(*this, "camTarget names no CamTarget (unset, or its object is gone)");
    if (!player)
        return missing_(*this, "playerController names no PhysicsCharacterController (unset, or its object is gone)");
    if (!player->insideVehicle) {
        rig->target = player->gameObject().ref();
        return;
    }
    CarModelControl* car = player->targetCar.get();
    // Returning here leaves the rig on its previous target instead of clearing it.
    if (!car) return missing_(*this, "the character is inside a vehicle but its targetCar names none");
    rig->target = car->gameObject().ref();
}

}  // namespace br
