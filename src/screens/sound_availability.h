// Without a sound device the game's sound switches change nothing a player hears: while the audio
// service says it cannot be heard, this keeps the switches (`toggles`) hidden after every frame and
// shows `unavailable` (a line saying so) in their place. With a device it leaves both as they are.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace br {

class SoundAvailability final : public Component {
public:
    BR_COMPONENT_TYPE("SoundAvailability")

    std::vector<ObjectRef> toggles;
    ObjectRef unavailable;

    void describe(Describer& d) override {
        d.field("toggles", toggles);
        d.field("unavailable", unavailable);
    }
    // After every frame, so a switch the HUD shows again (its start-up, the pause panel's Settings)
    // is hidden before the frame is drawn.
    void LateUpdate() override;
};

}  // namespace br
