// Draws a SceneSnapshot with one small shader: a ground plane with a 10 m grid, lit boxes, trigger
// volumes translucent over the rest, and distance haze towards the sky colour.
#pragma once

#include "app/window/gl_window.h"
#include "app/window/scene_view.h"

namespace br::app::window {

inline constexpr Color kSkyColor{0.55f, 0.75f, 0.95f, 1};
inline constexpr float kFieldOfViewDegrees = 60;

class SceneRenderer {
public:
    SceneRenderer();  // needs the window's OpenGL context to be current
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void draw(const SceneSnapshot& scene, PixelSize drawable);

private:
    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int modelAt_ = -1, viewProjAt_ = -1, colorAt_ = -1, eyeAt_ = -1, groundAt_ = -1, skyAt_ = -1;
};

}  // namespace br::app::window
