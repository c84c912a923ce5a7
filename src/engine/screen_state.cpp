#include "engine/screen_state.h"

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/camera_choice.h"

namespace br::engine {

void ScreenState::setSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

Camera* ScreenState::mainCamera() const { return viewingCamera(world_); }

Ray ScreenState::screenPointToRay(const Camera& camera, Vec2 pixel) const {
    // The camera looks along its +Z with +X to the right of the picture and +Y up.
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const float tanHalf = tanHalfDegrees(camera.fieldOfView());
    const Vec3 local{(pixel.x / w * 2 - 1) * tanHalf * (w / h), (pixel.y / h * 2 - 1) * tanHalf, 1};
    Transform& t = camera.gameObject().transform();
    const Vec3 d = t.rotation().rotate(local);
    return {t.position(), d * (1.0f / d.length())};
}

}  // namespace br::engine
