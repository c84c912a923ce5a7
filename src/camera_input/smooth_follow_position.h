// Keeps the free-look camera over its target: straight above it (`distance` behind along world Z,
// whatever the target's heading) with its height eased toward `height` above the target.
#pragma once

#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class smoothFollowPosition final : public Component {
public:
    BR_COMPONENT_TYPE("smoothFollowPosition")

    ObjectRef target;
    float distance = 0;  // not set by scenes
    float height = 5;
    float heightDamping = 5;

    void LateUpdate() override;
    void describe(Describer& d) override {
        d.field("target", target);
        d.field("height", height);
        d.field("heightDamping", heightDamping);
    }

private:
    ReportOnce missing_;
};

}  // namespace br
