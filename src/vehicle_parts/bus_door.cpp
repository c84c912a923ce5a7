/*
 * Each frame moves the openness towards open or closed, then sets the pose afresh from the one
 * Awake stored, so rounding never builds up.
 */
#include "vehicle_parts/bus_door.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/listener.h"
#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/timing.h"

namespace br::vehicle {

void BusDoor::Awake() {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

void BusDoor::LateUpdate() {
    const float wanted = openWhile && openWhile->activeInHierarchy() ? 1.0f : 0.0f;
    if (openness_ == wanted) return;
    // A door turned back halfway sounds again, but one still on its way does not.
    if (wanted != heading_) {
        heading_ = wanted;
        if (!sound.empty())
            services().audio->playHeard(sound, 1.0f, engine::heardFrom(*this, engine::kHearingDistance));
    }
    // With 0.6 seconds, a frame of 0.03 s moves it by 0.05.
    const float step = seconds > 0 ? runtime().time().deltaTime() / seconds : 1.0f;
    openness_ = wanted > openness_ ? std::min(wanted, openness_ + step) : std::max(wanted, openness_ - step);
    // Slow at both ends: 0.25 becomes about 0.16, 0.5 stays 0.5.
    const float eased = openness_ * openness_ * (3 - 2 * openness_);
    transform().setLocalPosition(restPosition_ + openSlide * eased);
    transform().setLocalRotation(engine::angleAxisDegrees(openDegrees * eased, {0, 1, 0}) * restRotation_);
}

}  // namespace br::vehicle
