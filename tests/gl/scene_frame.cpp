#include "scene_frame.h"

#include "common/offline_demo.h"
#include "embedded_shaders.h"
#include "full_screen_quad.h"
#include "gl_context.h"

namespace tovira::test {
namespace {

struct SceneProgram {
    Program program = tools::link_with_vertex_text(shaders::fragment_text());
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
