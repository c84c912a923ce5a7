// The screen the game is drawn on, as game code asks about it: its size, the main camera, and the
// ray from a camera through a screen point (for picking what lies under the pointer).
#pragma once

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/types.h"

namespace br {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class IScreen {
public:
    virtual ~IScreen() = default;
    // In pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The camera the picture is drawn through (platform/camera.h), or null when none is on.
    virtual Camera* mainCamera() const = 0;
    // From the camera's position through the screen point `pixel` (origin bottom-left), by the
    // camera's vertical field of view and the screen's aspect ratio.
    virtual Ray screenPointToRay(const Camera& camera, Vec2 pixel) const = 0;
};

}  // namespace br
