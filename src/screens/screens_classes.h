// Registers the classes of the screens and menus, and the reset of their process-wide values.
#pragma once

#include "platform/registration.h"

namespace br {

void registerScreensClasses(ClassRegistrar& registrar);

}  // namespace br
