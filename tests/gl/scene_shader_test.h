// Probe tests of the scene fragment shader. Each runs against the shipped text, and also
// against the literal one where the functions it probes are written differently there.
#pragma once

#include "shader_probe.h"
#include "vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace tovira::test {

class SceneShaderTest : public ::testing::Test {
  public:
    SceneShaderTest(std::string fragment_file, std::vector<std::string_view> sources)
        : fragment_file_(std::move(fragment_file)), sources_(std::move(sources)) {}

  protected:
    // `source` must be one of those the test names.
    ShaderProbe probe(std::string_view source) const;

  private:
    std::string fragment_file_;
    std::vector<std::string_view> sources_;
};

// The shipped fragment file, then the literal one if any of `sources` reaches text that
// differs between the two.
std::vector<std::string> fragment_files_for(const std::vector<std::string_view>& sources);

template <class Test>
bool register_probe_test(const char* suite, const char* name, const char* file, int line,
                         const std::vector<std::string_view>& sources) {
    for (const std::string& fragment : fragment_files_for(sources)) {
        const std::size_t slash = fragment.rfind('/');
        const std::string stem = fragment.substr(slash + 1, fragment.rfind('.') - slash - 1);
        ::testing::RegisterTest(suite, (std::string(name) + "/" + stem).c_str(), nullptr, nullptr, file, line,
                                [=]() -> SceneShaderTest* { return new Test(fragment, sources); });
    }
    return true;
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

// A probe test: `...` is the braced list of every probe source its body passes to probe().
#define TOVIRA_PROBE_TEST(suite, name, ...)                                                                 \
    class suite##_##name##_Test final : public ::tovira::test::SceneShaderTest {                           \
      public:                                                                                             \
        using SceneShaderTest::SceneShaderTest;                                                           \
        void TestBody() override;                                                                         \
    };                                                                                                    \
    [[maybe_unused]] const bool suite##_##name##_registered = ::tovira::test::register_probe_test<        \
        suite##_##name##_Test>(#suite, #name, __FILE__, __LINE__, std::vector<std::string_view> __VA_ARGS__); \
    void suite##_##name##_Test::TestBody()
