/*
 * Compares the animator's state each frame but switches the target only on a change, or on the
 * first pass.
 */
#include "vehicle_parts/shown_in_state.h"

#include "platform/animation.h"

namespace br::vehicle {

void ShownInState::LateUpdate() {
    const Animator* animator = animator_.find(gameObject(), true);
    if (!animator || !target) return;
    const bool show = animator->currentState() == state;
    if (switched_ && show == shown_) return;
    switched_ = true;
    shown_ = show;
    target->SetActive(show);
}

}  // namespace br::vehicle
