/*
 * Drives Rise both ways: a velocity of 5 or less clears it, and a missing reference leaves the
 * last value.
 */
#include "camera_input/paraglider.h"

namespace br {

void Paraglider::Update() {
    Animator* animator = paraglider.get();
    CarMotor* motor = carMotor.get();
    if (!animator) return missing_(*this, "paraglider names no Animator (unset, or its object is gone)");
    if (!motor) return missing_(*this, "no CarMotor on this object: nothing tells the speed");
    animator->SetBool("Rise", motor->velocity > 5);
}

}  // namespace br
