// Lights a vehicle's brake lights while its driver brakes: the object `glow` (the lit lenses drawn
// over the unlit ones) is shown while the brake or the hand brake is down, whichever the player
// uses (keys, on-screen buttons or a pad), and hidden when both are up or the brake drives
// backwards (the reverse gear). It sits on an object under
// the vehicle and reads the vehicle controller of the nearest ancestor that has one.
//
// The driving buttons switch the vehicle's child 0 for any held control, throttle included, so the
// brake lights are not that child: they follow the brakes alone.
#pragma once

#include "platform/describe.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/vehicle.h"
#include "vehicle_parts/found_component.h"

namespace br::vehicle {

class BrakeLights final : public Component {
public:
    BR_COMPONENT_TYPE("BrakeLights")
    void describe(Describer& d) override { d.field("glow", glow); }
    void LateUpdate() override;

    ObjectRef glow;  // shown while braking; none: nothing is switched

    bool lit() const { return lit_; }

private:
    FoundComponent<VehicleController> vehicle_;
    bool lit_ = false;
    bool switched_ = false;  // the glow has been set once, so a scene's own state is overridden
};

}  // namespace br::vehicle
