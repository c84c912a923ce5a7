// A marker that writes the analytics completion line each time its object is shown.
#pragma once

#include "platform/runtime.h"

namespace br {

class LevelCompleteData final : public Component {
public:
    BR_COMPONENT_TYPE("LevelCompleteData")
    void OnEnable() override { Log("Game Analytics Complete "); }
};

}  // namespace br
