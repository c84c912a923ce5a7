// Hands each held finger's movement since the last frame to `movementController`, so a drag slides
// its object: the `TouchPoller` passes positions, which would fling the object to its window's
// edge on the first hold. Fingers are walked as the poller walks them, at most `touchLimit` list
// entries and only finger numbers below it; a canceled finger is reported no further.
#pragma once

#include "camera_input/movement_controller.h"
#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class TouchDragForwarder final : public Component {
public:
    BR_COMPONENT_TYPE("TouchDragForwarder")

    Ref<MovementController> movementController;
    int touchLimit = 2;

    void Update() override;
    void describe(Describer& d) override {
        d.field("movementController", movementController);
        d.field("touchLimit", touchLimit, FieldRule::atLeast(0).about("touches walked each frame"));
    }

private:
    ReportOnce missing_;
};

}  // namespace br
