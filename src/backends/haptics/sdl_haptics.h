// Haptic pulses as rumble on the first attached game controller. A desktop has no vibration motor
// of its own, so without a controller a request is only noted in the log: each kind the first time
// it is asked, and how many more were asked once, when the game ends (a driving game asks for a
// pulse at every bump, which would otherwise fill the log).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/device_log.h"
#include "platform/haptics.h"

struct _SDL_GameController;

namespace br {

class SdlHaptics : public IHaptics {
public:
    explicit SdlHaptics(IDeviceLog& log);
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void impactMedium() override;  // strength 0.5 for 40 ms
    void impactHeavy() override;   // strength 1.0 for 60 ms
    void vibrate() override;       // strength 0.7 for 200 ms

private:
    void rumble(std::string_view request, float strength, unsigned milliseconds);
    _SDL_GameController* attachedController();

    IDeviceLog& log_;
    std::map<std::string, int, std::less<>> unheard_;  // requests made without a controller, by kind
    bool subsystemUp_ = false;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace br
