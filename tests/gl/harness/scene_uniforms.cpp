/*
 * Packs the scene's five uniform values, with each loaf as four consecutive floats x, y, z, w, and
 * uploads them to the program by name.
 */
#include "scene_uniforms.h"

#include <cstddef>

namespace tovira::test {

std::array<float, 80> loaves_out_of_sight() {
    std::array<float, 80> loaves{};
    for (std::size_t i = 0; i < 20; ++i) {
        loaves[4 * i + 0] = 0.0f;
        loaves[4 * i + 1] = 1000.0f;
        loaves[4 * i + 2] = 0.0f;
        loaves[4 * i + 3] = 1.0f;
    }
    return loaves;
}

// Loaf 3 fills floats 12 to 15. The checked at() makes an index outside 0 to 19 throw
// std::out_of_range; a negative one turns into a huge offset and throws too.
SceneUniforms& SceneUniforms::with_loaf(int index, float x, float y, float z, float w) {
    const auto base = static_cast<std::size_t>(4 * index);
    loaves.at(base + 0) = x;
    loaves.at(base + 1) = y;
    loaves.at(base + 2) = z;
    loaves.at(base + 3) = w;
    return *this;
}

void apply(const Program& program, const SceneUniforms& uniforms) {
    set_float(program, "iTime", uniforms.time);
    set_vec2(program, "iResolution", uniforms.resolution[0], uniforms.resolution[1]);
    set_vec3(program, "iCamera", uniforms.camera[0], uniforms.camera[1], uniforms.camera[2]);
    set_vec3(program, "iTarget", uniforms.target[0], uniforms.target[1], uniforms.target[2]);
    set_vec4_array(program, "iTovira", uniforms.loaves);
}

} // namespace tovira::test
