// Refuses descriptions the world cannot build, with a message naming the object and the value at fault.
#pragma once

#include "backends/bullet_physics/physics_types.h"

namespace br {

// Each throws std::invalid_argument.
void checkBodyDesc(const BodyDesc& desc);
void checkTriggerDesc(const TriggerDesc& desc);
void checkVehicleDesc(const VehicleDesc& desc);
void checkPose(const Pose& pose, const char* what, ObjectKey owner);

}  // namespace br
