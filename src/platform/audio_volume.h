// Volumes are factors from 0 (silent) to 1 (full).
#pragma once

namespace br {

// Clamps to [0, 1]; NaN reads as silence rather than poisoning every sample it touches.
inline float clampVolume(float volume) {
    if (!(volume >= 0.0f)) return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

}  // namespace br
