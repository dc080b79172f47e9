// The scene uniforms the GL tests start from, in the core's own types.
#pragma once

#include "scene_uniforms.h"

#include <cstddef>

namespace tovira::test {

// Every loaf parked 1000 units up, far beyond every ray and shadow.
PackedLoaves loaves_out_of_sight();

// 10 s in, the camera at (0, 5, 10) looking at (0, 5, 0), no loaf in sight.
SceneUniforms test_scene();

// `uniforms` with loaf `index` at (x, y, z) and size divisor w.
SceneUniforms with_loaf(SceneUniforms uniforms, std::size_t index, float x, float y, float z, float w);

// The drawing size a probe reports unless a test sets its own.
inline constexpr Resolution probe_resolution{96.0f, 54.0f};

} // namespace tovira::test
