// What the renderer draws of a world, as plain data taken in the draw phase of a frame: every
// active, enabled MeshRenderer as its mesh and material, and nothing else, plus the pose to look from. The
// renderer never reads the world itself, so nothing it does can touch game state.
#pragma once

#include <string>
#include <vector>

#include "render/scene_view.h"
#include "engine/mesh_renderer.h"
#include "engine/world.h"
#include "platform/render.h"

namespace br::app::render {

// A mesh by what it is made from: a primitive, or a glTF model under content/models/.
struct MeshSource {
    engine::PrimitiveMesh primitive = engine::PrimitiveMesh::Box;
    std::string model;  // empty: the primitive
    friend bool operator==(const MeshSource&, const MeshSource&) = default;
};

struct Material {
    Color color;  // alpha below 1: translucent
    Color emissive{0, 0, 0, 1};
    std::string texture;  // under content/models/, without ".png"; empty: none
    bool translucent() const { return color.a < 1; }
    friend bool operator==(const Material&, const Material&) = default;
};

struct RenderItem {
    int mesh = 0;      // into RenderSnapshot::meshes
    int material = 0;  // into RenderSnapshot::materials
    Mat4 model{1.0f};
    Vec3 centre;              // the object's origin in the world
    float scale = 1;          // the largest stretch of `model`, to scale the mesh's bounding radius
    TextureOffset offset;     // of the base texture
    bool castsShadow = true;  // the ground only receives them
};

// The primitives come first, at the index of their enum value.
inline constexpr int kPrimitiveMeshCount = 6;
inline int meshIndexOf(engine::PrimitiveMesh p) { return static_cast<int>(p); }

struct RenderSnapshot {
    std::vector<MeshSource> meshes;
    std::vector<Material> materials;
    std::vector<RenderItem> items;
    ViewPose view;
    float shadowDistance = RenderSettings::shadowDistance;

    // The index of `m` in `materials`, added when new.
    int materialIndex(const Material& m);
    int meshIndex(const MeshSource& m);
};

RenderSnapshot snapshotForRender(const engine::World& world);
// The same into `snap`, whose storage is kept from frame to frame: ten thousand items are a
// megabyte, which freed and taken again each frame came back from the kernel page by page.
void snapshotForRender(const engine::World& world, RenderSnapshot& snap);

}  // namespace br::app::render
