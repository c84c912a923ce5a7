// The level-complete panel; its buttons are bound in the scene.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace br {

class LevelCompletePanel final : public Component {
public:
    BR_COMPONENT_TYPE("LevelCompletePanel")

    std::vector<ObjectRef> levelBtns;

    void describe(Describer& d) override { d.field("levelBtns", levelBtns); }
};

}  // namespace br
