/*
 * Eases the turn rate x towards a dragged or an idle goal, then orbits the vehicle by it. One
 * finger resting still leaves x alone, so the orbit continues at its last rate; no finger, or
 * several, takes the idle path.
 */
#include "camera_input/camera_move2.h"

#include <algorithm>

#include "camera_input/look_math.h"
#include "platform/input.h"
#include "platform/input_screen.h"
#include "platform/runtime.h"

namespace br {

void CameraMove2::Start() { camera = Ref<Camera>(GetComponent<Camera>()); }

void CameraMove2::Update() {
    GameObject* root = vehicleRoot.get();
    if (!root) return missingRoot_(*this, "vehicleRoot names no object (unset, or its object is gone)");
    Camera* cam = camera.get();
    if (!cam) missingCamera_(*this, "no Camera on this object: the orbit turns but the view keeps its width");

    const IInput& input = *services().input;
    const float dt = runtime().time().deltaTime();
    if (input.touchCount() == 1) {
        const Touch touch = input.touch(0);
        if (touch.phase == TouchPhase::Moved) {
            // At speed 5 a 10-pixel drag clamps to 2 and aims for 10 degrees; with dt 0.02, x goes
            // from 0 to 0.6.
            x = look::lerp(x, std::clamp(touch.deltaPosition.x, -2.0f, 2.0f) * cameraRotateSpeed, dt * 3);
            if (cam) cam->setFieldOfView(look::lerp(std::clamp(cam->fieldOfView(), 50.0f, 60.0f), 50.0f, dt));
        }
    } else {
        x = look::lerp(x, cameraRotateSpeed * 0.02f, dt * 3);
        Camera* main = services().screen->mainCamera();
        if (cam && main) cam->setFieldOfView(look::lerp(main->fieldOfView(), 60.0f, dt));
    }
    transform().rotateAround(root->transform().position(), look::kUp, x);
}

}  // namespace br
