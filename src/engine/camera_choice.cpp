/*
 * Scans the active cameras once; the strict comparison lets the earlier camera keep a tie.
 */
#include "engine/camera_choice.h"

#include "engine/world.h"

namespace br::engine {

Camera* viewingCamera(const World& world) {
    Camera* best = nullptr;
    for (Camera* c : world.activeComponentsOf<Camera>())
        if (!best || c->depth() > best->depth()) best = c;
    return best;
}

}  // namespace br::engine
