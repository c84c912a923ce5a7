// The failed panel's line that says why the level failed. The first failure reported in a level
// records its cause (the clock ran out, or the bus left a guarded area, named after the area's
// object: the town, the bridge) and writes it into `reasonText`; later reports of the same level
// change nothing, as the panel shows once. Lives on an object that is active from the start (the
// screen's canvas), so it is there when a failure is reported while the panel is still hidden.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene.h"
#include "platform/ui.h"

namespace br {

class FailReason final : public Component {
public:
    BR_COMPONENT_TYPE("FailReason")

    static Ref<FailReason> instance;  // the line of the current game scene
    Ref<Text> reasonText;

    void Awake() override;
    void describe(Describer& d) override { d.field("reasonText", reasonText); }

    // What failed the level, as the player reads it.
    static std::string clockRanOut() { return "The time ran out."; }
    static std::string leftArea(std::string_view area);
    // The first cause of the current level sticks; without a line in the scene nothing is written.
    static void note(const std::string& why);
    static void resetProcessValues() { instance.reset(); }

private:
    bool noted_ = false;
};

}  // namespace br
