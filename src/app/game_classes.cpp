#include "app/game_classes.h"

#include "engine/builtin_components.h"
#include "engine/component_registry.h"

namespace br {
// Each game folder's registration function.
void registerProgressClasses(ClassRegistrar& registrar);
void registerRouteClasses(ClassRegistrar& registrar);
void registerScreensClasses(ClassRegistrar& registrar);
}  // namespace br

namespace br::app {

void registerGameClasses() {
    static const bool done = [] {
        auto& registry = engine::ComponentRegistry::global();
        engine::registerEngineComponents();
        registerProgressClasses(registry);
        registerRouteClasses(registry);
        registerScreensClasses(registry);
        return true;
    }();
    (void)done;
}

void resetProcessState() { engine::ComponentRegistry::global().resetProcessState(); }

}  // namespace br::app
