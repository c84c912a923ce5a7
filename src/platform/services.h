// The set of platform services a runtime hands to its components. Chosen once at start-up
// (window or headless, real or simulated, data directory); tests build the set they want.
#pragma once

namespace br {

class IPreferences;
class IDeviceLog;
class IAudio;
class IHaptics;
class ILinkOpener;
class IRandom;
class ILocalClock;
class ILocalNotifications;
class IAppSettings;
class IMainThreadQueue;
class INetworkProbe;
class IInput;
class IScreen;
namespace ads {
class IAdClient;
}

struct Services {
    IPreferences* prefs = nullptr;
    IDeviceLog* log = nullptr;
    IAudio* audio = nullptr;
    IHaptics* haptics = nullptr;
    ILinkOpener* links = nullptr;
    IRandom* random = nullptr;
    ILocalClock* clock = nullptr;
    ILocalNotifications* notifications = nullptr;
    IAppSettings* settings = nullptr;
    ads::IAdClient* ads = nullptr;
    INetworkProbe* network = nullptr;
    IMainThreadQueue* mainThread = nullptr;  // always the runtime's own queue
    IInput* input = nullptr;                 // the runtime's own unless given (engine/input_state.h)
    IScreen* screen = nullptr;               // the runtime's own unless given (engine/screen_state.h)
};

}  // namespace br
