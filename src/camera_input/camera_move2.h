// The showroom's orbit camera: it circles `vehicleRoot` by `x` degrees every frame. Left alone it
// settles into a slow idle spin and widens its view to 60 degrees; one finger dragging sideways
// turns it under the finger (at most 2 pixels' worth per frame) and narrows the view towards 50.
#pragma once

#include "camera_input/report_once.h"
#include "platform/camera.h"
#include "platform/scene.h"

namespace br {

class CameraMove2 final : public Component {
public:
    BR_COMPONENT_TYPE("CameraMove2")

    float cameraRotateSpeed = 5;
    ObjectRef vehicleRoot;
    float x = 0;  // degrees per frame
    Ref<Camera> camera;

    void Start() override;
    void Update() override;
    void describe(Describer& d) override {
        d.field("cameraRotateSpeed", cameraRotateSpeed);
        d.field("vehicleRoot", vehicleRoot);
        d.field("x", x);
    }

private:
    ReportOnce missingRoot_, missingCamera_;
};

}  // namespace br
