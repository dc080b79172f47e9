// Probe tests run against each scene fragment shader listed in scene_fragment_files().
#pragma once

#include "shader_probe.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace tovira::test {

using Vec3 = std::array<float, 3>;

class SceneShaderTest : public ::testing::TestWithParam<std::string> {
  protected:
    ShaderProbe probe(std::string_view source) const { return ShaderProbe(read_source_file(GetParam()), source); }
};

// The shipped shader and the literal form it must reproduce.
inline auto scene_fragment_files() {
    return ::testing::Values(std::string("src/shaders/fragment.glsl"), std::string("tests/gl/literal_fragment.glsl"));
}

inline std::string fragment_file_name(const ::testing::TestParamInfo<std::string>& info) {
    const std::size_t slash = info.param.rfind('/');
    const std::size_t dot = info.param.rfind('.');
    return info.param.substr(slash + 1, dot - slash - 1);
}

inline Vec4 point(float x, float y, float z, float w = 0.0f) { return {x, y, z, w}; }
inline Vec4 point(const Vec3& v, float w = 0.0f) { return {v[0], v[1], v[2], w}; }

inline ::testing::AssertionResult near_xyz(const Vec4& actual, const Vec3& expected, float tolerance) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << ") is not within " << tolerance << " of (" << expected[0]
                                                 << ", " << expected[1] << ", " << expected[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace tovira::test

#define TOVIRA_SCENE_SHADER_SUITE(suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Fragment, suite, ::tovira::test::scene_fragment_files(),                  \
                             ::tovira::test::fragment_file_name)
