/*
 * Uploads four corners once and draws them as a strip; the constructor and draw both need a
 * current GL context. Both leave no vertex array bound.
 */
#include "full_screen_quad.h"

#include <array>

namespace tovira::test {
namespace {

GLuint new_vertex_array() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return id;
}

GLuint new_buffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
}

} // namespace

FullScreenQuad::FullScreenQuad() : vertex_array_(new_vertex_array()), buffer_(new_buffer()) {
    // Strip order: the first three corners make the lower left triangle, the last three the upper
    // right one.
    constexpr std::array<float, 12> corners = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    glBindVertexArray(vertex_array_.id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Records the currently bound buffer in the vertex array, so draw need not bind the buffer
    // again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void FullScreenQuad::draw() const {
    glBindVertexArray(vertex_array_.id());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

} // namespace tovira::test
