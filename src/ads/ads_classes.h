// Registration of the advertising classes.
#pragma once

#include "platform/registration.h"

namespace br {

void registerAdsClasses(ClassRegistrar& registrar);

}  // namespace br
