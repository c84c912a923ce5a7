// The point a camera rig looks at: it closes `camSpeed` x frame time of the gap to `target` every
// frame, after everything has moved, so a change of target is eased into rather than jumped to.
#pragma once

#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class CamTarget final : public Component {
public:
    BR_COMPONENT_TYPE("CamTarget")

    ObjectRef target;
    float camSpeed = 6;
    Vec3 lerpPos;  // the last step taken

    void LateUpdate() override;
    void describe(Describer& d) override {
        d.field("target", target);
        d.field("camSpeed", camSpeed);
        d.field("lerpPos", lerpPos);
    }

private:
    ReportOnce missing_;
};

}  // namespace br
