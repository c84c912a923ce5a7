// Swings an object to and fro about its own X axis while the nearest animator (on the object or
// the closest ancestor that has one) is in one named state, and stands it back in the pose the
// scene gave it otherwise: a passenger's legs and arms step while its "Walk" state runs, though
// the animator plays no clips. The swing starts from the rest pose each time the state is entered,
// so a limb never jumps; opposite limbs take opposite signs of `degrees`. Only limbs that carry no
// collider should swing: the physics would see the turn too.
#pragma once

#include <string>

#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/types.h"

namespace br::vehicle {

class SwingInState final : public Component {
public:
    BR_COMPONENT_TYPE("SwingInState")
    void describe(Describer& d) override {
        d.field("state", state);
        d.field("degrees", degrees);
        d.field("swingsPerSecond", swingsPerSecond);
    }
    void Awake() override;
    void LateUpdate() override;

    std::string state;
    float degrees = 25;         // the peak of the swing either way; its sign picks the first way
    float swingsPerSecond = 1;  // whole to-and-fro swings

    // The turn about the local X axis, in degrees, `seconds` after the state was entered.
    float angleAt(float seconds) const;

private:
    Ref<Animator> animator_;
    Quat restRotation_;
    float inState_ = 0;  // seconds since the state was entered
    bool swung_ = false;
};

}  // namespace br::vehicle
