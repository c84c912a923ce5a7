// Equal-power panning between two speakers: the middle sounds as loud as either side, and a sound
// in the middle plays both channels at its gain unchanged.
#pragma once

#include <algorithm>
#include <cmath>

namespace br {

inline void panGains(float gain, float pan, float& left, float& right) {
    if (pan == 0) {  // exactly, where the trigonometry would lose the last bit
        left = right = gain;
        return;
    }
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.785398163f;  // 0 .. pi/2
    left = gain * std::cos(angle) * 1.41421356f;
    right = gain * std::sin(angle) * 1.41421356f;
}

}  // namespace br
