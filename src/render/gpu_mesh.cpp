/*
 * Uploads one mesh into static buffers and draws runs of instances of it. The vertex array fixes
 * the per-vertex layout at construction, but the per-instance attributes are only enabled there:
 * draw points them at the caller's buffer each time, because the start of the run changes.
 * Construction, drawing and destruction all need the GL context to be current.
 */
#include "render/gpu_mesh.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "render/draw_list.h"

namespace br::app::render {

namespace {
constexpr GLuint kModelColumns = 3;  // attribute locations 3..6, then the offset at 7
constexpr GLuint kOffset = 7;
}  // namespace

// The winding is settled in the initialisers, before the body uploads the indices, so the buffer
// holds the triangles already turned.
GpuMesh::GpuMesh(MeshData mesh)
    : indexCount_(static_cast<int>(mesh.indices.size())),
      radius_(mesh.radius()),
      box_(mesh.box()),
      closed_(mesh.makeClosedOutward()) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    for (GLuint a = kModelColumns; a <= kOffset; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The element buffer binding belongs to the bound vertex array, so draw gets the indices back
    // just by binding vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::draw(unsigned instanceBuffer, std::uint32_t first, std::uint32_t count) const {
    if (count == 0 || indexCount_ == 0) return;
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so this must come
    // before the pointers; locations 0 to 2 keep the mesh's own buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // OpenGL 3.3 has no base instance, so the instance attributes are pointed at the batch's run.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(Instance);
    // A matrix attribute takes one location per column: column 2 goes to location 5, 32 bytes into
    // the model.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kModelColumns + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    glVertexAttribPointer(kOffset, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, offset)));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

}  // namespace br::app::render
