// The devices a game played in the window uses: SDL's sound device and gamepad rumble, and the
// desktop's notification service.
#pragma once

#include "session/real_devices.h"

namespace br::app::window {

RealDevices& desktopDevices();

}  // namespace br::app::window
