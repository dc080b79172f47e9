// The scene shader's uniform values, as the tests choose them.
#pragma once

#include "program.h"

#include <array>

namespace tovira::test {

// Twenty loaves parked 1000 units up, far beyond every ray and shadow.
std::array<float, 80> loaves_out_of_sight();

struct SceneUniforms {
    float time = 10.0f;
    std::array<float, 2> resolution{96.0f, 54.0f};
    std::array<float, 3> camera{0.0f, 5.0f, 10.0f};
    std::array<float, 3> target{0.0f, 5.0f, 0.0f};
    std::array<float, 80> loaves = loaves_out_of_sight();

    // Puts loaf `index` at (x, y, z) with size divisor w.
    SceneUniforms& with_loaf(int index, float x, float y, float z, float w);
};

// Sets all five on `program`, which must be current.
void apply(const Program& program, const SceneUniforms& uniforms);

} // namespace tovira::test
