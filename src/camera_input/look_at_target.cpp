/*
 * Re-aims at the target's current world position on each Update; without a target the object keeps
 * its last rotation.
 */
#include "camera_input/look_at_target.h"

namespace br {

void LookAt::Update() {
    GameObject* t = target.get();
    if (!t) return missing_(*this, "target names no object (unset, or its object is gone)");
    transform().lookAt(t->transform().position());
}

}  // namespace br
