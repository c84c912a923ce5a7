// A ghost bus: the bus's own meshes drawn again at another pose, translucent and casting no shadow.
// It is only drawn: nothing of it is in the world, so it touches nothing, triggers nothing and
// makes no sound.
#pragma once

#include "engine/scene_object.h"
#include "render/render_snapshot.h"

namespace br::app::render {

struct GhostDraw {
    const engine::SceneObject* bus = nullptr;  // whose meshes are copied, as they stand this frame
    Vec3 position;
    Quat rotation;
    float alpha = 0.35f;
};

// Adds to `snap` every active mesh of `ghost.bus` and below, moved by the ghost's pose relative to
// the bus's.
void addGhostItems(const GhostDraw& ghost, RenderSnapshot& snap);

}  // namespace br::app::render
