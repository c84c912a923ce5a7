// Shows, each time its object is shown, whether sound and vibration are on, as the game's toggles
// last left them (they keep their state for the whole run, across scenes), and that sound is
// unavailable when no sound device could be opened.
#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace br {

class SettingsStateLabel final : public Component {
public:
    BR_COMPONENT_TYPE("SettingsStateLabel")

    Ref<Text> label;

    void describe(Describer& d) override { d.field("label", label); }
    void OnEnable() override;
};

}  // namespace br
