// An outcome panel with two animated arrows and an element beside each.
#pragma once

#include "platform/animation.h"
#include "platform/scene.h"

namespace br {

class VerdictPanel final : public Component {
public:
    BR_COMPONENT_TYPE("VerdictPanel")

    Ref<Animator> leftArrow;
    Ref<Animator> rightArrow;
    ObjectRef rightObj;
    ObjectRef leftObj;

    void describe(Describer& d) override;
    // Hides both elements and the other arrow, and plays "rightArrow2" on the arrow of that side.
    void MoveArrow(bool right);
    void EnableAllStuff();
};

}  // namespace br
