// Registers the classes of the reminder notifications.
#pragma once

#include "platform/registration.h"

namespace br {

void registerNotificationsClasses(ClassRegistrar& registrar);

}  // namespace br
