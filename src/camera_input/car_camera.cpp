/*
 * Derives the camera's place and aim point from the target's forward vector.
 */
#include "camera_input/car_camera.h"

#include "camera_input/look_math.h"

namespace br {

void CarCamera::LateUpdate() {
    GameObject* target = cameraTarget.get();
    if (!target) return missing_(*this, "cameraTarget names no object (unset, or its object is gone)");
    const Vec3 p = target->transform().position();
    const Vec3 f = target->transform().rotation().rotate(look::kForward);
    transform().setPosition({p.x - f.x * cameraDistance, p.y + cameraHeight, p.z - f.z * cameraDistance});
    // Must follow the move, since the direction to the aim point depends on where the camera
    // stands.
    transform().lookAt(p + f * targetOffset);
}

}  // namespace br
