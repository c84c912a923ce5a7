// A boarding passenger's face-target behaviour: every frame it turns the passenger towards the
// door of the spawned vehicle, and hides the passenger once within 0.15 units of it. Disabled as
// authored; the pick-up sequence enables it when the passenger starts walking.
#pragma once

#include "platform/scene.h"

namespace br {

class lookAt final : public Component {
public:
    BR_COMPONENT_TYPE("lookAt")

    static constexpr float kBoardedDistance = 0.15f;

    void Update() override;
};

}  // namespace br
