#include "vehicle_parts/reversing_lights.h"

#include "platform/vehicle.h"
#include "vehicle_parts/vehicle_above.h"

namespace br::vehicle {
namespace {

// A pedal counts as down past this, as the brake lights count it.
constexpr float kPedalDown = 0.1f;

}  // namespace

void ReversingLights::LateUpdate() {
    if (!glow) return;
    const VehicleController* vehicle = vehicleAbove(gameObject());
    if (!vehicle) return;
    const bool reversing =
        vehicle->canControl() && (vehicle->inReverse() || vehicle->driverControls().throttle < -kPedalDown);
    if (switched_ && reversing == lit_) return;
    lit_ = reversing;
    switched_ = true;
    glow->SetActive(reversing);
}

}  // namespace br::vehicle
