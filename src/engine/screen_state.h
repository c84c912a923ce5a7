// The runtime's screen (platform/input_screen.h): a size the front end keeps up to date (headless
// runs keep the UI's reference size), the camera the picture is drawn through, and picking rays.
#pragma once

#include "platform/input_screen.h"

namespace br::engine {

class World;

class ScreenState final : public IScreen {
public:
    explicit ScreenState(const World& world) : world_(world) {}

    // Sizes below one pixel are taken as one.
    void setSize(int width, int height);

    int width() const override { return width_; }
    int height() const override { return height_; }
    Camera* mainCamera() const override;
    Ray screenPointToRay(const Camera& camera, Vec2 pixel) const override;

private:
    const World& world_;
    int width_ = 1280;
    int height_ = 720;
};

}  // namespace br::engine
