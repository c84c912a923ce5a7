// The HUD's lines of our own that help a player out of a mistake: "R" while the reverse gear is
// in, a line naming the key that puts the bus back on the road once the bus has stood under
// throttle a while, and "Missed a checkpoint: turn back" while the next checkpoint lies behind.
// Each label is shown (its object active) only while it has something to say.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace br {

class DrivingHints final : public Component {
public:
    BR_COMPONENT_TYPE("DrivingHints")

    // The key the window gives the lift; a run without a window keeps the default.
    static std::string liftKeyName;
    static void resetProcessValues() { liftKeyName = "R"; }

    Ref<Text> gearText;
    Ref<Text> liftHint;
    Ref<Text> missedCheckpoint;

    void describe(Describer& d) override;
    void LateUpdate() override;

    static std::string liftHintText(const std::string& key);
    static constexpr const char* kMissedCheckpointText = "Missed a checkpoint: turn back";
};

}  // namespace br
