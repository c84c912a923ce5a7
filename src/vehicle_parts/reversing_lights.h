// Lights a vehicle's reversing lights while it drives backwards: the object `glow` (the lit white
// lenses over the unlit ones) is shown while the reverse gear is in (the brake held at a standstill)
// or the driver's throttle is below zero, and hidden otherwise. It reads the vehicle controller of
// the nearest ancestor that has one.
#pragma once

#include "platform/describe.h"
#include "platform/handle.h"
#include "platform/scene.h"

namespace br::vehicle {

class ReversingLights final : public Component {
public:
    BR_COMPONENT_TYPE("ReversingLights")
    void describe(Describer& d) override { d.field("glow", glow); }
    void LateUpdate() override;

    ObjectRef glow;  // shown while reversing; none: nothing is switched

    bool lit() const { return lit_; }

private:
    bool lit_ = false;
    bool switched_ = false;  // the glow has been set once, so a scene's own state is overridden
};

}  // namespace br::vehicle
