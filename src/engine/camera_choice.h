// Which camera the picture is drawn through.
#pragma once

#include "platform/camera.h"

namespace br::engine {

class World;

// The enabled camera on an active object of highest depth; of equal depths the first in scene order.
// Null when no camera is on.
Camera* viewingCamera(const World& world);

}  // namespace br::engine
