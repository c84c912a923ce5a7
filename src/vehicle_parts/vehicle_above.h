// The vehicle a part belongs to: the controller on its own object or the nearest ancestor's.
#pragma once

#include "platform/scene.h"
#include "platform/vehicle.h"

namespace br::vehicle {

inline const VehicleController* vehicleAbove(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (const auto* v = p->GetComponent<VehicleController>()) return v;
    return nullptr;
}

}  // namespace br::vehicle
