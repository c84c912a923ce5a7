// Walks the frame's touches, at most `touchLimit` of them, and reports each finger numbered below
// the limit to `inputController`: OnTapBegan as it goes down, OnTapHold while it moves or rests,
// OnTapEnd as it lifts. A finger the system cancels is reported no further.
#pragma once

#include "camera_input/input_controller.h"
#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class TouchPoller final : public Component {
public:
    BR_COMPONENT_TYPE("TouchPoller")

    Ref<InputController> inputController;
    int touchLimit = 2;

    void Update() override;
    void describe(Describer& d) override {
        d.field("inputController", inputController);
        d.field("touchLimit", touchLimit, FieldRule::atLeast(0).about("touches walked each frame"));
    }

private:
    ReportOnce missing_;
};

}  // namespace br
