// Keeps its object's forward axis on `target` every frame (world up kept up). Not the boarding
// passengers' lookAt, which faces the bus door.
#pragma once

#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class LookAt final : public Component {
public:
    BR_COMPONENT_TYPE("LookAt")

    ObjectRef target;

    void Update() override;
    void describe(Describer& d) override { d.field("target", target); }

private:
    ReportOnce missing_;
};

}  // namespace br
