// Haptic feedback.
#pragma once

namespace br {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void impactMedium() = 0;
    virtual void impactHeavy() = 0;
    virtual void vibrate() = 0;  // the default short vibration
};

}  // namespace br
