#include "route/route_classes.h"

#include "route/p_bus_properties.h"

namespace br {

void registerRouteClasses(ClassRegistrar& registrar) { registrar.add<pBusProperties>(); }

}  // namespace br
