/*
 * Hands the registrar the component classes of the player's vehicle and its route, together with
 * the reset of the values BackOnTheRoad keeps for the whole process.
 */
#include "route/route_classes.h"

#include "route/back_on_the_road.h"
#include "route/box_checker.h"
#include "route/driving_button.h"
#include "route/driving_controls_manager.h"
#include "route/driving_line.h"
#include "route/look_at.h"
#include "route/p_bus_properties.h"
#include "route/pickup_properties.h"

namespace br {

void registerRouteClasses(ClassRegistrar& registrar) {
    registrar.add<pBusProperties>();
    registrar.add<PickupProperties>();
    registrar.add<BoxChecker>();
    registrar.add<lookAt>();
    registrar.add<DrivingControlsManager>();
    registrar.add<DrivingButton>();
    registrar.add<DrivingLine>();
    registrar.add<BackOnTheRoad>();
    // Static values outlive the component's instances, so they need this reset of their own.
    registrar.addProcessReset(&BackOnTheRoad::resetProcessValues);
}

}  // namespace br
