// Which parts of a shader text a probe reaches: a wrong answer would skip a probe
// against a text that differs.
#include "glsl_reach.h"

#include <gtest/gtest.h>

#include <string>

namespace tovira::test {
namespace {

// The two helper overloads share a name, while used, sample and unused start separate chains, so a
// probe can reach some parts and miss others.
constexpr std::string_view shader = R"(#version 330 core
uniform float iTime;
const float SCALE = 2.0; // the hills' height
#define TWICE(x) (2.0 * (x))
struct Sample { vec3 colour; float distance; };
float helper(float x)
{
    return x * SCALE;
}
float helper(vec2 v) { return v.x; }
float used(float x) { return helper(x) + iTime; }
Sample sample(float x) { return Sample(vec3(x), TWICE(x)); }
float unused(float x) { return x; }
void main() {}
)";

// Changes the first match only. If the text to replace is absent, find returns npos and replace
// throws, so an outdated pattern fails the test instead of comparing two equal texts.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(GlslReach, FollowsCallsConstantsAndUniformsButNotTheRest) {
    // used names helper and iTime, and helper names SCALE. Both overloads of helper are expected,
    // though only the float one fits the call.
    const std::string text = reachable_text(shader, "vec4 probe() { return vec4(used(1.0)); }");
    for (const char* part : {"#version 330 core", "uniform float iTime;", "const float SCALE = 2.0;", "float helper(float x)",
                             "float helper(vec2 v)", "float used(float x)"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " missing from:\n" << text;
    }
    for (const char* part : {"unused", "Sample", "TWICE", "main"}) {
        EXPECT_EQ(text.find(part), std::string::npos) << part << " reached in:\n" << text;
    }
}

TEST(GlslReach, FollowsTypesAndMacros) {
    // The chain here runs from sample to the struct it returns and the macro it uses.
    const std::string text = reachable_text(shader, "vec4 probe() { return vec4(sample(1.0).distance); }");
    EXPECT_NE(text.find("struct Sample { vec3 colour; float distance; };"), std::string::npos) << text;
    EXPECT_NE(text.find("#define TWICE(x) (2.0 * (x))"), std::string::npos) << text;
}

struct Change {
    const char* name;
    std::string_view from;
    std::string_view to;
    // True demands that the two results differ and false that they are equal, so both a missed
    // change and a spurious one fail.
    bool seen; // by a probe of used()
};

class GlslReachChange : public ::testing::TestWithParam<Change> {};

TEST_P(GlslReachChange, ShowsExactlyWhenItMatters) {
    constexpr std::string_view probe = "vec4 probe() { return vec4(used(1.0)); }";
    // The probe stays the same for both texts; only the shader changes.
    const std::string changed = replaced(std::string(shader), GetParam().from, GetParam().to);
    EXPECT_EQ(reachable_text(shader, probe) != reachable_text(changed, probe), GetParam().seen);
}

// The case names become test names, so they must be unique and use only letters, digits and
// underscores. The version line has no name and is always reached, which is why changing it must
// show.
INSTANTIATE_TEST_SUITE_P(
    Changes, GlslReachChange,
    ::testing::Values(Change{"callee_of_a_callee", "return x * SCALE;", "return x * SCALE * 1.0;", true},
                      Change{"an_overload", "return v.x;", "return v.y;", true},
                      Change{"a_constant", "SCALE = 2.0", "SCALE = 3.0", true},
                      Change{"the_version_line", "#version 330 core", "#version 330", true},
                      Change{"an_unused_function", "float unused(float x) { return x; }", "float unused(float x) { return -x; }", false},
                      Change{"a_comment", "// the hills' height", "// how high the hills are", false},
                      Change{"spacing", "float helper(float x)\n{", "float helper(float x) {", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

} // namespace
} // namespace tovira::test
