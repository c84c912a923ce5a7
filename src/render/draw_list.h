// One frame's drawing as the GPU takes it, built from a RenderSnapshot alone: the items the camera
// can see, batched by mesh and material (each batch one instanced draw), translucent ones back to
// front, and the shadow casters the sun's shadow map needs. Plain data: no GL, so it is tested and
// timed on its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "render/mesh_data.h"
#include "render/render_snapshot.h"

namespace br::app::render {

inline constexpr float kNearPlane = 0.3f;
inline constexpr float kFarPlane = 3000;
// Haze begins this deep into the view and is whole this much deeper: past it everything is drawn
// in the horizon's colour, the clear colour, so what lies wholly beyond is left out unseen.
inline constexpr float kHazeStart = 120;
inline constexpr float kHazeDepth = 900;
// Towards the sun: high, a little to the right and behind the usual view.
inline constexpr Vec3 kTowardsSun{0.35f, 1.0f, -0.45f};

// Six planes (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};
    static Frustum of(const Mat4& viewProj);
    bool mayHoldSphere(Vec3 centre, float radius) const;
};

// One instance as the vertex shader reads it: the model matrix, column by column, then the base
// texture's offset.
struct Instance {
    float model[16];
    float offset[4];  // u, v, unused, unused
};

// An item drawn out of its batch: its rank (0 standing up, 1 lying flat), whether its scale
// mirrors it, its nearest depth and its index.
struct OnItsOwn {
    std::uint8_t rank = 0;
    bool mirrored = false;
    bool shadowed = true;
    float nearest = 0;
    std::uint32_t item = 0;
};

struct Batch {
    int mesh = 0;
    int material = 0;
    std::uint32_t first = 0;  // into DrawList::instances
    std::uint32_t count = 0;
    // Holds an item mirrored by its scale, whose faces are wound the other way round: drawn with
    // the faces turned away from the view too.
    bool mirrored = false;
    // Whether any of its fragments may lie in a shadow: false when every item lies wholly beyond
    // the shadows' reach or outside the sun's box, so the view draws it with a shader that makes no
    // look-up (the same colour, and the look-ups are most of a software rasteriser's fragment work).
    bool shadowed = true;
};

struct DrawList {
    Mat4 viewProj{1.0f};
    Mat4 lightViewProj{1.0f};  // world to the shadow map's clip space
    Vec3 eye;
    float shadowDistance = 0;
    float shadowTexel = 0;  // metres of the world one shadow-map texel covers
    // Whether a face wound counter-clockwise seen from outside shows clockwise in the view and in
    // the shadow map (the scene's axes are left-handed; the projections decide).
    bool viewShowsClockwise = false;
    bool sunShowsClockwise = false;
    std::vector<Instance> instances;
    std::vector<Batch> opaque;         // nearest first, each batch's items too (up to a few thousand)
    std::vector<Batch> translucent;    // back to front; neighbours of one mesh and material merged
    std::vector<Batch> shadowCasters;  // opaque items inside the shadow map's box
    // Solid items seen kPointPixels wide or less, one batch per material, each instance the box
    // over its item's mesh (mesh: the box primitive), drawn as one point per instance.
    std::vector<Batch> points;

    // Kept between frames so a frame allocates nothing once the scene has settled.
    struct Scratch {
        std::vector<std::uint8_t> seenBy;        // per item: 1 the camera, 2 the sun
        std::vector<std::uint8_t> coarse;        // per item: drawn in the view as its box (1) or a point (2)
        std::vector<std::uint8_t> unshadowed;    // per item: no fragment of it can lie in a shadow
        std::vector<std::uint32_t> count, next;  // per mesh and material
        std::vector<float> nearest;              // per view batch: its nearest item's depth
        std::vector<float> depth;                // per item: its nearest depth along the view
        std::vector<std::uint32_t> order;        // the items in view, in the order they are written
        std::vector<std::uint8_t> tall;          // per view batch: any item standing up
        std::vector<std::uint8_t> mirrored;      // per kind: any item mirrored by its scale
        std::vector<OnItsOwn> onItsOwn;          // the items large in view
        std::vector<std::pair<float, std::uint32_t>> translucent;  // distance, item
    } scratch;
};

// The ground the window draws under every scene: a square of `halfSize` around the origin, its top
// at `height`. Seen from above it, whatever lies wholly under it within its edges is hidden, and
// could shadow only what is hidden too.
struct GroundPlane {
    float height = 0;
    float halfSize = 0;
};

// A model this few pixels wide or less on screen is drawn as its bounding box: llvmpipe transforms
// vertices and sets up triangles on one thread, and thousands of far coins of 48 triangles each
// cost it most of a frame while showing only a dot each.
inline constexpr float kCoarsePixels = 4;
// A solid item this few pixels wide or less is drawn as one point the size and mean colour of its
// box seen from the camera: even a box is 24 vertices and 12 triangles for a pixel or two, and
// ten thousand far coins were still most of a frame. Small enough that a square dot and a box
// look alike; untextured materials only (a point shows no texture).
inline constexpr float kPointPixels = 2;

// What the draw list needs to draw small models coarsely: the window's height in pixels and, per
// snapshot mesh, its box (read for models only).
struct CoarseModels {
    int windowHeight = 0;
    const std::vector<MeshBox>* boxes = nullptr;
};

// `meshRadius[i]`: the bounding radius of snapshot mesh i around its origin (missing: the unit
// cube's). Items under `ground` are left out of the view and the shadow casters (a scene's own
// ground box under the window's ground). With `coarse`, a solid model seen kCoarsePixels wide or
// less is drawn in the view as the box primitive filling its box, and a solid untextured item seen
// kPointPixels wide or less as a point over that box (a primitive's box is the unit cube); the
// shadow of either keeps its mesh.
// `out` is reused from frame to frame, so its storage is kept.
void buildDrawList(const RenderSnapshot& scene, const std::vector<float>& meshRadius, float aspect, int shadowMapSize,
                   DrawList& out, std::optional<GroundPlane> ground = std::nullopt, CoarseModels coarse = {});

// Moves the batch of `mesh` and `material`, if any, to the back of `batches`, the others keeping
// their order: drawn last, a surface everything else stands on (the ground) is shaded only where
// nothing covers it. Drawn first it was shaded under every road, pavement and building too, most
// of a driving view.
void drawLast(std::vector<Batch>& batches, int mesh, int material);

// Orthographic projection of the box -x..x, -y..y and near..far along the eye's +Z.
Mat4 orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane);

}  // namespace br::app::render
