// Shows an object while the animator beside this component is in one named state, and hides it
// otherwise: a state machine without clips still shows the player where it stands (a kite's
// canopy up while its "Rise" state runs). With no animator on the object, nothing is switched.
#pragma once

#include <string>

#include "platform/describe.h"
#include "platform/handle.h"
#include "platform/animation.h"
#include "platform/scene.h"
#include "vehicle_parts/found_component.h"

namespace br::vehicle {

class ShownInState final : public Component {
public:
    BR_COMPONENT_TYPE("ShownInState")
    void describe(Describer& d) override {
        d.field("state", state);
        d.field("target", target);
    }
    void LateUpdate() override;

    std::string state;
    ObjectRef target;

private:
    FoundComponent<Animator> animator_;
    bool switched_ = false;
    bool shown_ = false;
};

}  // namespace br::vehicle
