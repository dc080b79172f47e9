// The scene's uniforms set on its program, and a frame drawn with them.
#pragma once

#include "gl_owner.h"
#include "program.h"
#include "scene_uniforms.h"

namespace tovira {

// Both need `program` current.
void apply(const Program& program, const SceneUniforms& uniforms);
void apply(const Program& program, Resolution resolution);

// Clears the colour buffer, makes `program` current, sets `uniforms` and draws the
// quad as a strip, leaving no vertex array bound. The viewport and iResolution are
// the caller's.
void render_scene(const Program& program, const VertexArray& quad, const SceneUniforms& uniforms);

} // namespace tovira
