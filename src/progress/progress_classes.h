// Registers the classes of game flow and progress, and the reset of their process-wide values.
#pragma once

#include "platform/registration.h"

namespace br {

void registerProgressClasses(ClassRegistrar& registrar);

}  // namespace br
