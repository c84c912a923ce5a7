#include "route/p_bus_properties.h"

#include "progress/level_properties.h"

namespace br {

void pBusProperties::describe(Describer& d) {
    d.field("_arrow", _arrow);
    d.field("lookAtPoint", lookAtPoint);
    d.field("_totalCheckpoints", _totalCheckpoints);
    d.field("_currentCheckpointNumber", _currentCheckpointNumber);
    d.field("_checkpoint", _checkpoint);
    d.field("_finishline", _finishline);
    d.field("isLevelComplete", isLevelComplete);
    d.field("_levelProperties", _levelProperties);
    d.field("vehicleController", vehicleController);
    d.field("sitiedPassangers", sitiedPassangers);
    d.field("isCheck", isCheck);
    d.field("vehicleBody", vehicleBody);
    d.field("busCamera", busCamera);
}

}  // namespace br
