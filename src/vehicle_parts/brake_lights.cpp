#include "vehicle_parts/brake_lights.h"

#include "platform/vehicle.h"
#include "vehicle_parts/vehicle_above.h"

namespace br::vehicle {
namespace {

// A pedal counts as down past this, so a pad's trigger resting a little off zero lights nothing.
constexpr float kPedalDown = 0.1f;

}  // namespace

void BrakeLights::LateUpdate() {
    if (!glow) return;
    const VehicleController* vehicle = vehicle_.find(gameObject(), true);
    if (!vehicle) return;
    const auto controls = vehicle->driverControls();
    // In reverse the brake pedal drives backwards: the reversing lights show that, not these.
    const bool braking = (controls.brake > kPedalDown && !vehicle->inReverse()) || controls.handbrake > kPedalDown;
    if (switched_ && braking == lit_) return;
    lit_ = braking;
    switched_ = true;
    glow->SetActive(braking);
}

}  // namespace br::vehicle
