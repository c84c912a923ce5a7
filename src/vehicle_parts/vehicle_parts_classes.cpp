/*
 * Adds the vehicle part components to the global component registry in one explicit call. No part
 * registers itself here, so a new one needs both its include above and its own add line below.
 */
#include "vehicle_parts/vehicle_parts_classes.h"

#include "engine/component_registry.h"
#include "vehicle_parts/brake_lights.h"
#include "vehicle_parts/bus_door.h"
#include "vehicle_parts/engine_sound.h"
#include "vehicle_parts/reversing_lights.h"
#include "vehicle_parts/shown_in_state.h"
#include "vehicle_parts/swing_in_state.h"
#include "vehicle_parts/tyre_sound.h"
#include "vehicle_parts/vehicle_wheel.h"

namespace br::vehicle {

void registerVehiclePartClasses() {
    auto& r = engine::ComponentRegistry::global();
    r.add<VehicleWheel>();
    r.add<BusDoor>();
    r.add<BrakeLights>();
    r.add<ReversingLights>();
    r.add<ShownInState>();
    r.add<SwingInState>();
    r.add<EngineSound>();
    r.add<TyreSound>();
}

}  // namespace br::vehicle
