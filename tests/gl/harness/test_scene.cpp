/*
 * Builds the scene uniforms the GL tests begin with; with_loaf edits its own copy, so one base
 * scene can serve several cases.
 */
#include "test_scene.h"

namespace tovira::test {

PackedLoaves loaves_out_of_sight() {
    PackedLoaves loaves{};
    // Four floats per loaf: loaf 2 has its height at 9 and its divisor at 11.
    for (std::size_t i = 0; i < loaf_count; ++i) {
        loaves[4 * i + 1] = 1000.0f;
        loaves[4 * i + 3] = 1.0f;
    }
    return loaves;
}

SceneUniforms test_scene() { return SceneUniforms{10.0f, {0.0f, 5.0f, 10.0f}, {0.0f, 5.0f, 0.0f}, loaves_out_of_sight()}; }

SceneUniforms with_loaf(SceneUniforms uniforms, std::size_t index, float x, float y, float z, float w) {
    const std::size_t base = 4 * index;
    uniforms.loaves.at(base + 0) = x;
    uniforms.loaves.at(base + 1) = y;
    uniforms.loaves.at(base + 2) = z;
    uniforms.loaves.at(base + 3) = w;
    return uniforms;
}

} // namespace tovira::test
