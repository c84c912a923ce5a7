/*
 * Supplies the factories that build the SDL and desktop devices behind the RealDevices interface;
 * each call makes a new device, owned by the caller.
 */
#include "frontend/desktop_devices.h"

#include "backends/desktop_notifications/desktop_display.h"
#include "backends/haptics/sdl_haptics.h"
#include "backends/sdl_audio/sdl_audio.h"

namespace br::app::window {

namespace {

class SdlDesktopDevices final : public RealDevices {
public:
    std::unique_ptr<IAudio> audio(IDeviceLog& log, ClipFinder findClip) override {
        return std::make_unique<SdlAudio>(log, std::move(findClip));
    }
    std::unique_ptr<IHaptics> haptics(IDeviceLog& log) override { return std::make_unique<SdlHaptics>(log); }
    std::unique_ptr<NotificationDisplay> notificationDisplay(const std::string& appName) override {
        return std::make_unique<DesktopDisplay>(appName);
    }
};

}  // namespace

RealDevices& desktopDevices() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until program exit.
    static SdlDesktopDevices devices;
    return devices;
}

}  // namespace br::app::window
