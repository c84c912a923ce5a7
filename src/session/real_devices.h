// The devices of a game played by a person: sound from a sound device, rumble on a gamepad, and
// notifications on the desktop. Their libraries (SDL's audio and haptics, GLib's D-Bus) come with the
// window module, which makes them; a session without a maker (headless runs, scenarios, drive
// checks, tests) uses the recording stand-ins, so it maps none of those libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/device_log.h"
#include "platform/haptics.h"
#include "platform/notification_display.h"

namespace br::app {

class RealDevices {
public:
    virtual std::unique_ptr<IAudio> audio(IDeviceLog& log, ClipFinder findClip) = 0;
    virtual std::unique_ptr<IHaptics> haptics(IDeviceLog& log) = 0;
    // `appName` names the game to the desktop's notification service.
    virtual std::unique_ptr<NotificationDisplay> notificationDisplay(const std::string& appName) = 0;

protected:
    ~RealDevices() = default;
};

}  // namespace br::app
