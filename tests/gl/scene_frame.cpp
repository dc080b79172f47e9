#include "scene_frame.h"

#include "embedded_shaders.h"
#include "fatal.h"
#include "full_screen_quad.h"
#include "gl_context.h"

namespace tovira::test {
namespace {

Program link_scene_program() {
    auto vertex = Shader::from_source(shaders::vertex_text(), GL_VERTEX_SHADER);
    if (!vertex) fatal("embedded vertex shader: " + vertex.error().debug());
    auto fragment = Shader::from_source(shaders::fragment_text(), GL_FRAGMENT_SHADER);
    if (!fragment) fatal("embedded fragment shader: " + fragment.error().debug());
    return Program::link(std::move(vertex).value(), std::move(fragment).value());
}

struct SceneProgram {
    Program program = link_scene_program();
    FullScreenQuad quad;
};

// Built on first use and never deleted: the context is gone by the time statics are destroyed.
const SceneProgram& scene_program() {
    static const SceneProgram* const built = new SceneProgram;
    return *built;
}

} // namespace

Frame render_scene_frame(SceneUniforms uniforms, int width, int height) {
    const SceneProgram& scene = scene_program();
    uniforms.resolution = {static_cast<float>(width), static_cast<float>(height)};
    FloatTarget target(width, height);
    glUseProgram(scene.program.id());
    apply(scene.program, uniforms);
    scene.quad.draw();
    return Frame{width, height, target.read()};
}

} // namespace tovira::test
