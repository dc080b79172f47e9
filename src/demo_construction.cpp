/*
 * Compiles and links the scene's shaders, uploads a full-screen quad and places the loaves, then
 * moves it all into one BuiltDemo. Compiling comes first, so a shader that fails returns its error
 * before the clock is read or the generator advanced.
 */
#include "demo_construction.h"

#include "scene_render.h"

#include <array>
#include <utility>

namespace tovira {
namespace {

// Two triangles as a strip, covering the viewport.
constexpr std::array<float, 12> quad_vertices{
    -1.0f, -1.0f, 0.0f, //
    1.0f,  -1.0f, 0.0f, //
    -1.0f, 1.0f,  0.0f, //
    1.0f,  1.0f,  0.0f,
};

} // namespace

FullScreenQuad make_full_screen_quad() {
    GLuint vertex_array_id = 0;
    GLuint buffer_id = 0;
    glGenVertexArrays(1, &vertex_array_id);
    glGenBuffers(1, &buffer_id);
    // Owned from here on, so both names are deleted on whatever path leaves the scope.
    FullScreenQuad quad{VertexArray(vertex_array_id), Buffer(buffer_id)};
    glBindVertexArray(vertex_array_id);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_id);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad_vertices, quad_vertices.data(), GL_STATIC_DRAW);
    // The null pointer means offset 0 in the buffer bound to GL_ARRAY_BUFFER, so that binding must
    // still be in place here.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    // The vertex array has already recorded the buffer for attribute 0, so unbinding it loses
    // nothing.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    return quad;
}

Result<BuiltDemo, ShaderError> construct_demo(const ClockSource& clock, RandomGenerator& generator,
                                              const ShaderTexts& texts) {
    auto vertex = Shader::from_source(texts.vertex, GL_VERTEX_SHADER);
    if (!vertex) return std::move(vertex).error();
    auto fragment = Shader::from_source(texts.fragment, GL_FRAGMENT_SHADER);
    if (!fragment) return std::move(fragment).error(); // the vertex shader goes with `vertex`
    Program program = Program::link(std::move(vertex).value(), std::move(fragment).value());
    FullScreenQuad quad = make_full_screen_quad();

    const Resolution resolution{initial_width, initial_height};
    glUseProgram(program.id());
    apply(program, resolution);

    std::vector<Loaf> loaves = place_loaves(generator);
    // The texts are copied into strings, so the caller's views need not outlive this call.
    return BuiltDemo{Demo(clock, std::move(loaves)),
                     GpuObjects{std::move(program), std::move(quad.vertex_array), std::move(quad.vertex_buffer)},
                     resolution, std::string(texts.vertex), std::string(texts.fragment)};
}

} // namespace tovira
