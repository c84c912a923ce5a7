// Registers the cameras', input and small scene behaviours' component classes.
#pragma once

#include "platform/registration.h"

namespace br {

void registerCameraInputClasses(ClassRegistrar& registrar);

}  // namespace br
