#include "session/game_classes.h"

#include "ads/ads_classes.h"
#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "camera_input/camera_input_classes.h"
#include "engine/builtin_components.h"
#include "engine/component_registry.h"
#include "platform/null/kinematic_vehicle.h"
#include "notifications/notifications_classes.h"
#include "progress/progress_classes.h"
#include "route/route_classes.h"
#include "screens/screens_classes.h"
#include "vehicle_parts/vehicle_parts_classes.h"

namespace br::app {

void registerGameClasses() {
    static const bool done = [] {
        auto& registry = engine::ComponentRegistry::global();
        engine::registerEngineComponents();
        vehicle::registerVehiclePartClasses();
        // The vehicle the game drives, on the physics every session steps (tests that want no
        // physics attach null::KinematicVehicle themselves).
        registry.add<BulletVehicleController>(VehicleController::kTypeName);
        // For fixtures whose checks need a vehicle moved exactly, free of physics.
        registry.add<null::KinematicVehicle>("KinematicVehicle");
        registerProgressClasses(registry);
        registerRouteClasses(registry);
        registerScreensClasses(registry);
        registerAdsClasses(registry);
        registerNotificationsClasses(registry);
        registerCameraInputClasses(registry);
        return true;
    }();
    (void)done;
}

void resetProcessState() { engine::ComponentRegistry::global().resetProcessState(); }

}  // namespace br::app
