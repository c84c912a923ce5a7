/*
 * Times how long the animator has been in the named state and turns that into a rotation on top of
 * the rest pose kept by Awake.
 */
#include "vehicle_parts/swing_in_state.h"

#include <cmath>
#include <numbers>

#include "platform/runtime.h"
#include "platform/timing.h"

namespace br::vehicle {

namespace {

constexpr double kPi = std::numbers::pi;

// Starts with the object itself, then climbs its parents.
Animator* nearestAnimator(GameObject* o) {
    for (; o; o = o->parent())
        if (auto* a = o->GetComponent<Animator>()) return a;
    return nullptr;
}

}  // namespace

void SwingInState::Awake() {
    restRotation_ = transform().localRotation();
    animator_ = Ref<Animator>(nearestAnimator(&gameObject()));
}

float SwingInState::angleAt(float seconds) const {
    // Only the fraction of a swing matters: 2.25 swings leave 0.25, the peak.
    const double turns = std::fmod(static_cast<double>(swingsPerSecond) * seconds, 1.0);
    return static_cast<float>(static_cast<double>(degrees) * std::sin(2 * kPi * turns));
}

void SwingInState::LateUpdate() {
    const Animator* animator = animator_.get();
    if (animator && animator->currentState() == state) {
        inState_ += runtime().time().deltaTime();
        // Kept within one swing, so a passenger left walking for a long time swings as smoothly as at first.
        if (swingsPerSecond > 0) inState_ = std::fmod(inState_, 1 / swingsPerSecond);
        // A quaternion takes half the angle, in radians, hence 360 and not 180.
        const double half = static_cast<double>(angleAt(inState_)) * kPi / 360.0;
        transform().setLocalRotation(
            restRotation_ * Quat{static_cast<float>(std::sin(half)), 0, 0, static_cast<float>(std::cos(half))});
        swung_ = true;
        return;
    }
    inState_ = 0;
    // The rest pose is put back once on leaving the state; after that the rotation is left alone.
    if (!swung_) return;
    swung_ = false;
    transform().setLocalRotation(restRotation_);
}

}  // namespace br::vehicle
