// Moves its object by a held touch's position, scaled by `speedModifier`, while `actionRequired`
// is on, and keeps it inside the window x in [-0.25, 0.1], y in [1.1, 1.6]; z never changes.
#pragma once

#include "platform/input.h"
#include "platform/scene.h"
#include "progress/level_properties.h"

namespace br {

enum class ToolOption { option1 = 0, option2 = 1 };

class MovementController final : public Component {
public:
    BR_COMPONENT_TYPE("MovementController")

    ToolOption toolOption = ToolOption::option1;
    float speedModifier = -0.04f;
    bool actionRequired = false;

    void OnTapBegain() {}
    void OnTapHold(Vec2 pos);
    void OnTapEnd() {}
    void describe(Describer& d) override;

private:
    Ref<LevelProperties> _levelProperties;
    int toolOptionField_ = 0;
};

}  // namespace br
