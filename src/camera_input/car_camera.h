// A rigid chase view: every frame, after everything has moved, the camera sits `cameraDistance`
// behind its target along the target's heading and `cameraHeight` above it, and aims
// `targetOffset` ahead of it. The target's pitch moves the aim point, never the camera's height,
// so a bus climbing a ramp does not lift the view off the road.
#pragma once

#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class CarCamera final : public Component {
public:
    BR_COMPONENT_TYPE("CarCamera")

    float cameraHeight = 0;
    float cameraDistance = 0;
    ObjectRef cameraTarget;
    float targetOffset = 0;

    void LateUpdate() override;
    void describe(Describer& d) override {
        d.field("cameraHeight", cameraHeight);
        d.field("cameraDistance", cameraDistance);
        d.field("cameraTarget", cameraTarget);
        d.field("targetOffset", targetOffset);
    }

private:
    ReportOnce missing_;
};

}  // namespace br
