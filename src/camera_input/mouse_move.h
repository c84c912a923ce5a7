// Glides its object over the ground plane at its own height toward the point under the pointer
// while the primary button is held, facing where it goes, at most `speed` units per second.
// A pointer above the horizon keeps the last point under it.
#pragma once

#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class MouseMove final : public Component {
public:
    BR_COMPONENT_TYPE("MouseMove")

    float speed = 10;
    Vec3 targetPos;
    bool isMoving = false;

    void Start() override { targetPos = transform().position(); }
    void Update() override;
    void describe(Describer& d) override {
        d.field("speed", speed);
        d.field("targetPos", targetPos);
        d.field("isMoving", isMoving);
    }

private:
    static constexpr int MOUSE = 0;
    void SetTarggetPosition();
    void MoveObject();
    ReportOnce missing_;
};

}  // namespace br
