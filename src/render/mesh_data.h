// Triangle meshes as the renderer uploads them: the built-in primitives, made here, and the meshes
// of glTF models (gltf_model.h). Plain data, so the shapes are tested without a GL context.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mesh_renderer.h"
#include "platform/types.h"

namespace br::app::render {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// An axis-aligned box in a mesh's own space.
struct MeshBox {
    Vec3 centre, half;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, wound counter-clockwise seen from outside
    // The radius of a sphere around the mesh's origin holding every vertex, for culling.
    float radius() const;
    // The smallest box around its vertices (none: a point at the origin).
    MeshBox box() const;
    // Whether the mesh is a closed surface (every edge, vertices welded by position, shared by one
    // triangle each way) wound counter-clockwise seen from outside, first turning every triangle
    // round where it is wound the other way throughout. Only such a mesh may have its faces
    // turned away from the camera left out: an open one (a sign, a flat marking) shows its back.
    bool makeClosedOutward();
};

// A primitive filling the unit cube centred on the origin. Round shapes are cut in `segments`
// around Y (at least 3), enough that a coin on screen still reads as round.
MeshData primitiveMesh(engine::PrimitiveMesh kind, int segments = 16);

}  // namespace br::app::render
