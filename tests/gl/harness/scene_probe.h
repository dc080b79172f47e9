// What the probe tests of the scene fragment shader share: the two fragment files each
// runs against, and a check of the values a probe returns.
#pragma once

#include "shader_probe.h"
#include "vec3.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string_view>

namespace tovira::test {

// The shipped text, and the readable one that computes everything in the plain order.
inline constexpr std::array<const char*, 2> fragment_files{"src/shaders/fragment.glsl",
                                                           "src/shaders/readable/fragment.glsl"};

inline ShaderProbe probe(const char* fragment_file, std::string_view source) {
    return ShaderProbe(read_source_file(fragment_file), source);
}

inline Vec4 point(float x, float y, float z, float w = 0.0f) { return {x, y, z, w}; }
inline Vec4 point(const Vec3& v, float w = 0.0f) { return {v.x, v.y, v.z, w}; }

inline ::testing::AssertionResult near_xyz(const Vec4& actual, const Vec3& expected, float tolerance) {
    const float wanted[] = {expected.x, expected.y, expected.z};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(std::fabs(actual[i] - wanted[i]) <= tolerance)) {
            return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << ") is not within " << tolerance << " of (" << expected.x
                                                 << ", " << expected.y << ", " << expected.z << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace tovira::test
