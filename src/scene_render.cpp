/*
 * Hands the scene's plain values to its shader by uniform name, and draws a frame from them as one
 * strip.
 */
#include "scene_render.h"

namespace tovira {

void apply(const Program& program, const SceneUniforms& uniforms) {
    set_float(program, "iTime", uniforms.time);
    set_vec3(program, "iCamera", uniforms.camera.x, uniforms.camera.y, uniforms.camera.z);
    set_vec3(program, "iTarget", uniforms.target.x, uniforms.target.y, uniforms.target.z);
    set_vec4_array(program, "iTovira", uniforms.loaves);
}

void apply(const Program& program, Resolution resolution) {
    set_vec2(program, "iResolution", resolution.width, resolution.height);
}

void render_scene(const Program& program, const VertexArray& quad, const SceneUniforms& uniforms) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Must come before apply(): the uniform setters write to whichever program is current.
    glUseProgram(program.id());
    apply(program, uniforms);
    glBindVertexArray(quad.id());
    // Four vertices in a strip make two triangles, 0-1-2 and 1-2-3, which share an edge.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

} // namespace tovira
