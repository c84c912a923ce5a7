#include "app/game_classes.h"

#include "ads/ads_classes.h"
#include "engine/builtin_components.h"
#include "engine/component_registry.h"
#include "engine/kinematic_vehicle.h"
#include "notifications/notifications_classes.h"
#include "progress/progress_classes.h"
#include "route/route_classes.h"
#include "screens/screens_classes.h"

namespace br::app {

void registerGameClasses() {
    static const bool done = [] {
        auto& registry = engine::ComponentRegistry::global();
        engine::registerEngineComponents();
        // The vehicle the game drives. A physics vehicle, when there is one, is registered here
        // in its place.
        registry.add<engine::KinematicVehicle>(VehicleController::kTypeName);
        registerProgressClasses(registry);
        registerRouteClasses(registry);
        registerScreensClasses(registry);
        registerAdsClasses(registry);
        registerNotificationsClasses(registry);
        return true;
    }();
    (void)done;
}

void resetProcessState() { engine::ComponentRegistry::global().resetProcessState(); }

}  // namespace br::app
