// Points the camera rig at the player: at the vehicle while the character sits in one, else at the
// character, switching in the frame in which that changes.
#pragma once

#include "camera_input/cam_target.h"
#include "camera_input/character.h"
#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class PlayerTracker final : public Component {
public:
    BR_COMPONENT_TYPE("PlayerTracker")

    Ref<CamTarget> camTarget;
    Ref<PhysicsCharacterController> playerController;

    void Update() override;
    void describe(Describer& d) override {
        d.field("camTarget", camTarget);
        d.field("playerController", playerController);
    }

private:
    ReportOnce missing_;
};

}  // namespace br
