// The game's part of the driving controls: one flag for the whole scene, set and cleared by two
// operations that control events in the scene may call, and read by every driving button.
#pragma once

#include "platform/scene.h"

namespace br {

class DrivingControlsManager final : public Component {
public:
    BR_COMPONENT_TYPE("DrivingControlsManager")

    bool isBreak = false;

    void describe(Describer& d) override {
        d.field("isBreak", isBreak);
        d.op("OnUseHandBreak", this, &DrivingControlsManager::OnUseHandBreak);
        d.op("OnHandBreakUp", this, &DrivingControlsManager::OnHandBreakUp);
    }
    void OnUseHandBreak() { isBreak = true; }
    void OnHandBreakUp() { isBreak = false; }
};

}  // namespace br
