// A mesh in GPU buffers with its vertex layout, and the per-instance attributes (model matrix and
// texture offset) read from the frame's instance buffer.
#pragma once

#include <cstdint>

#include "render/mesh_data.h"

namespace br::app::render {

class GpuMesh {
public:
    // A closed mesh is wound outward first (MeshData::makeClosedOutward).
    explicit GpuMesh(MeshData mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    float radius() const { return radius_; }
    const MeshBox& box() const { return box_; }
    // A closed surface wound outward, whose faces turned away from a viewer are hidden by the rest.
    bool closed() const { return closed_; }
    // Draws `count` instances from `instanceBuffer`, starting at instance `first`.
    void draw(unsigned instanceBuffer, std::uint32_t first, std::uint32_t count) const;

private:
    unsigned vao_ = 0, vertices_ = 0, indices_ = 0;
    int indexCount_ = 0;
    float radius_ = 0;
    MeshBox box_;
    bool closed_ = false;
};

}  // namespace br::app::render
