/*
 * Steps the object towards its target by a share of the remaining gap: 0.02 s at speed 6 covers
 * 12%.
 */
#include "camera_input/cam_target.h"

#include "platform/runtime.h"

namespace br {

void CamTarget::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return missing_(*this, "target names no object (unset, or its object is gone)");
    const Vec3 own = transform().position();
    lerpPos = (t->transform().position() - own) * (runtime().time().deltaTime() * camSpeed);
    transform().setPosition(own + lerpPos);
}

}  // namespace br
