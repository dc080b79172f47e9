#include "scene_frame.h"

#include "demo_quad.h"
#include "embedded_shaders.h"
#include "gl_context.h"
#include "scene_render.h"

namespace tovira::test {
namespace {

// Built on first use and never deleted: the context is gone by the time statics are destroyed.
const DemoQuadProgram& scene_program() {
    static const DemoQuadProgram* const built = new DemoQuadProgram(shaders::fragment_text());
    return *built;
}

} // namespace

Frame render_scene_frame(const SceneUniforms& uniforms, int width, int height) {
    const DemoQuadProgram& scene = scene_program();
    FloatTarget target(width, height);
    glUseProgram(scene.program().id());
    apply(scene.program(), Resolution{static_cast<float>(width), static_cast<float>(height)});
    render_scene(scene.program(), scene.quad(), uniforms);
    return Frame{width, height, target.read()};
}

} // namespace tovira::test
