// Fits the main camera's view to the screen's shape once, when the object starts: the view is
// authored for a 9:16 portrait screen, and a taller one widens it in proportion. On a landscape
// screen this narrows the view to about a third, so only scenes meant to be seen that way carry it.
#pragma once

#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class CameraSettings final : public Component {
public:
    BR_COMPONENT_TYPE("CameraSettings")

    float refRatio() const { return 0.5625f; }

    void Start() override;

private:
    ReportOnce missing_;
};

}  // namespace br
