/*
 * Draws a run of instances as GL points, reading each instance as one vertex. The attribute
 * pointers are set once, at construction, because glDrawArrays takes the start of the run itself.
 * The instance buffer is borrowed: it is not deleted here, and the vertex array goes on referring
 * to it for every draw.
 */
#include "render/point_stand_ins.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "render/draw_list.h"

namespace br::app::render {

namespace {
constexpr GLuint kModelColumns = 3;  // the lit shaders' locations: model columns 3..6, offset 7
constexpr GLuint kOffset = 7;
}  // namespace

PointStandIns::PointStandIns(unsigned instanceBuffer) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // No divisor is set, so these attributes advance by one whole Instance per point.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kModelColumns + c);
        glVertexAttribPointer(kModelColumns + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, model) + c * 4 * sizeof(float)));
    }
    glEnableVertexAttribArray(kOffset);
    glVertexAttribPointer(kOffset, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, offset)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

PointStandIns::~PointStandIns() { glDeleteVertexArrays(1, &vao_); }

void PointStandIns::draw(std::uint32_t first, std::uint32_t count) const {
    if (count == 0) return;
    glBindVertexArray(vao_);
    glDrawArrays(GL_POINTS, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

}  // namespace br::app::render
