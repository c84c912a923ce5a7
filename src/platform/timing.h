// Game time as components read it. All values in seconds.
#pragma once

namespace br {

class ITime {
public:
    virtual ~ITime() = default;
    virtual float deltaTime() const = 0;          // this frame, scaled and clamped
    virtual float unscaledDeltaTime() const = 0;  // this frame, unscaled and clamped
    virtual float smoothDeltaTime() const = 0;    // filtered deltaTime (see ARCHITECTURE.md)
    virtual float fixedDeltaTime() const = 0;     // one physics step
    virtual float sinceStart() const = 0;         // scaled time since start
    virtual float unscaledSinceStart() const = 0;
    virtual float timeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;  // negative values are taken as 0
    virtual long long frameCount() const = 0;
};

}  // namespace br
