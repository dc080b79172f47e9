// The shipped shader's main gives each pixel one run in which the march, the normal,
// the shadow march and the clouds share their loops. It must come to what the plain
// functions it stands for give, one after another; those are checked against the
// readable shader by the probe tests.
#include "scene_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace tovira::test {
namespace {

// The pixel's colour from the one run, less the plain functions' in main's order;
// w: where the plain march met a surface, or -1.
constexpr std::string_view run_less_plain = R"(
vec4 probe(vec4 a, vec4 b)
{
    vec3 sun = sunDirection();
    vec3 rd = normalize(b.xyz);
    vec4 hit = march(a.xyz, rd, NEAR_DIST, FAR_DIST);
    vec3 plain = hit.w < 0.0 ? skyColor(a.xyz, rd, sun)
                             : grade(distanceFog(shade(sun, a.xyz + hit.w * rd, hit.xyz), hit.w));
    return vec4(pixelColour(a.xyz, rd, sun) - plain, hit.w);
}
)";

// The normal's ground samples taken together, less sceneNormal's own without loaves;
// w: 1 where they could share p's lattice cells.
constexpr std::string_view shared_normal_less_plain = R"(
vec4 probe(vec4 a, vec4 b)
{
    vec3 plus, minus;
    bool sameCells = normalGround(a.xyz, true, plus, minus);
    return vec4(normalFrom(plus, minus, vec3(FAR_DIST), vec3(FAR_DIST)) - sceneNormal(a.xyz, 0u), sameCells ? 1.0 : 0.0);
}
)";

const char* const shipped = "src/shaders/fragment.glsl";

SceneUniforms at(float seconds) {
    SceneUniforms uniforms = test_scene();
    uniforms.time = seconds;
    return uniforms;
}

// Loaves are placed with their tumble phases equal to the time, so they sit upright.
SceneUniforms with_upright_loaf(float seconds, float y, float w) {
    return with_loaf(at(seconds), 0, seconds, y, seconds, w);
}

TEST(PixelRun, ComesToWhatThePlainFunctionsGive) {
    const ShaderProbe run(read_source_file(shipped), run_less_plain);
    // A point on a magenta floor line, off the hills; at 10 s the sun lies along
    // about (-0.17, 0.53, -0.83).
    const Vec3 floor_point{4.01f, 0.3f, 5.5f};
    const Vec3 sun_at_10{-0.16996f, 0.53369f, -0.82843f};
    const SceneUniforms sun_blocked = with_loaf(at(10.0f), 3, floor_point.x + 5 * sun_at_10.x,
                                                floor_point.y + 5 * sun_at_10.y, floor_point.z + 5 * sun_at_10.z, 1.0f);
    const SceneUniforms two_loaves = with_loaf(with_upright_loaf(10.0f, 5.0f, 2.0f), 1, 14.0f, 2.0f, 3.0f, 2.0f);
    struct Case {
        const char* what;
        Vec3 eye, direction;
        SceneUniforms uniforms;
        bool hits;
    };
    const Case cases[] = {
        {"sky over the hills", {3.0f, 1.1f, 0.0f}, {0.0f, 0.3f, -1.0f}, at(20.0f), false},
        {"sky with the high clouds", {3.0f, 1.1f, 0.0f}, {0.2f, 0.3f, -1.0f}, at(80.0f), false},
        {"sky below the horizon", {0.0f, 95.0f, 0.0f}, {0.0f, -0.05f, -1.0f}, at(20.0f), false},
        {"a floor line between the hills", {4.01f, 0.9f, 6.0f}, {0.0f, -0.6f, -0.5f}, at(20.0f), true},
        {"the hills far off", {3.0f, 1.1f, 0.0f}, {0.0f, -0.02f, -1.0f}, at(20.0f), true},
        // x = 0 and z = 30 are edges of the hills' coarsest lattice cells.
        {"a hit on a lattice edge across x", {0.0f, 1.5f, 5.0f}, {0.0f, -0.4f, -1.0f}, at(20.0f), true},
        {"a hit on a lattice edge across z", {3.0f, 2.5f, 30.0f}, {1.0f, -0.4f, 0.0f}, at(20.0f), true},
        {"the floor in a loaf's shadow", {floor_point.x, floor_point.y + 2.0f, floor_point.z + 2.0f}, {0.0f, -2.0f, -2.0f}, sun_blocked,
         true},
        {"the sun set", {4.01f, 0.9f, 6.0f}, {0.0f, -0.6f, -0.5f}, at(95.0f), true},
        {"a loaf", {10.0f, 5.0f, 20.0f}, {0.0f, 0.0f, -1.0f}, two_loaves, true},
        {"past a loaf, within its reach", {10.0f, 5.0f, 20.0f}, {0.22f, 0.0f, -1.0f}, two_loaves, false},
        {"the other loaf", {14.0f, 4.0f, 8.0f}, {0.0f, -0.4f, -1.0f}, two_loaves, true},
        {"straight down onto a loaf", {0.0f, 14.0f, 0.0f}, {1e-5f, -1.0f, 0.0f},
         with_upright_loaf(0.0f, 6.0f, 1.0f), true},
        {"out of steps beside a loaf", {4.5f, 0.301f, 5.5f}, {1.0f, 0.0f, 0.0f},
         with_loaf(at(20.0f), 0, 6.5f, 0.9f, 5.8f, 2.0f), true},
    };
    for (const Case& c : cases) {
        const Vec4 difference = run.run_one({point(c.eye), point(c.direction)}, c.uniforms);
        EXPECT_EQ(difference[3] >= 0.0f, c.hits) << c.what;
        EXPECT_TRUE(near_xyz(difference, {0.0f, 0.0f, 0.0f}, 1e-5f)) << c.what;
    }
}

TEST(PixelRun, NormalSamplesShareTheCellsOrSaySo) {
    const ShaderProbe normal(read_source_file(shipped), shared_normal_less_plain);
    struct Case {
        Vec3 p;
        bool shared;
    };
    const Case cases[] = {
        {{4.5f, 0.3f, 5.5f}, true},   {{0.3f, 1.0f, 7.7f}, true},  {{12.34f, 0.8f, -3.21f}, true},
        {{-7.77f, 1.2f, 2.22f}, true}, {{0.0f, 1.0f, 5.5f}, false}, {{3.3f, 1.0f, 30.0f}, false},
    };
    for (const Case& c : cases) {
        const Vec4 difference = normal.run_one({point(c.p), {}});
        EXPECT_EQ(difference[3] == 1.0f, c.shared) << c.p.x << ", " << c.p.y << ", " << c.p.z;
        if (c.shared) {
            EXPECT_TRUE(near_xyz(difference, {0.0f, 0.0f, 0.0f}, 0.0f)) << c.p.x << ", " << c.p.y << ", " << c.p.z;
        }
    }
}

} // namespace
} // namespace tovira::test
