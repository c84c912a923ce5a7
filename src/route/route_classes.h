// Registers the classes of the player vehicle and its route.
#pragma once

#include "platform/registration.h"

namespace br {

void registerRouteClasses(ClassRegistrar& registrar);

}  // namespace br
