/*
 * Copies the target's x and z outright and eases only the height.
 */
#include "camera_input/smooth_follow_position.h"

#include "camera_input/look_math.h"
#include "platform/runtime.h"

namespace br {

void smoothFollowPosition::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return missing_(*this, "target names no object (unset, or its object is gone): the camera stays");
    const Vec3 tp = t->transform().position();
    const float wanted = tp.y + height;
    // lerp clamps the fraction to 1, so a long frame cannot overshoot: with heightDamping 5, a 0.1
    // s frame closes half the gap and 0.2 s closes it all.
    const float newHeight = look::lerp(transform().position().y, wanted, heightDamping * runtime().time().deltaTime());
    Vec3 p = tp - look::kForward * distance;
    p.y = newHeight;
    transform().setPosition(p);
}

}  // namespace br
