// The view march, the shadow march, the lighting and the distance fog.
#include "scene_probe.h"

#include <cmath>

namespace tovira::test {
namespace {

// The direction is passed on without normalizing, so the tests give unit vectors. The result holds
// the surface colour in xyz and the distance travelled in w, with -1 for a miss.
constexpr std::string_view march_from = "vec4 probe(vec4 a, vec4 b) { return march(a.xyz, b.xyz, NEAR_DIST, FAR_DIST); }";

// Loaves are placed with their tumble phases equal to the time, so they sit upright.
constexpr float upright_time = 10.0f;

// x and z are tied to the time to keep the loaf upright, which leaves the height as the one free
// choice. Rays meant to meet it therefore run through x = 10, z = 10.
SceneUniforms with_upright_loaf(float y) {
    SceneUniforms uniforms = test_scene();
    uniforms.time = upright_time;
    return with_loaf(uniforms, 0, upright_time, y, upright_time, 1.0f);
}

TEST(MarchProbe, HitsMissesAndTheCeiling) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe march = probe(file, march_from);
        const SceneUniforms no_loaves = test_scene();
        struct Case {
            const char* what;
            Vec3 origin, direction;
            SceneUniforms uniforms;
            float min_distance, max_distance; // -1, -1 for a miss
        };
        // The ranges follow from the loaf's size. Going up from 80 to a loaf centred at 90, the
        // hit comes near 9, about 1 short of the centre; along x from 0 to a centre at 10 it comes
        // near 7.5. In the two height 100 cases with a vertical ray, the loaf lies on the far side
        // of that height, so a march that went on past it would report a hit instead of -1.
        const Case cases[] = {
            {"starting inside the floor hits at once", {0.0f, 0.2f, 0.5f}, {1, 0, 0}, no_loaves, 0.0f, 0.0f},
            {"a loaf below the ceiling is met", {10, 80, 10}, {0, 1, 0}, with_upright_loaf(90), 8.8f, 9.1f},
            {"a rising ray ends at height 100", {10, 95, 10}, {0, 1, 0}, with_upright_loaf(102), -1, -1},
            {"a falling ray from above ends at height 100", {10, 105, 10}, {0, -1, 0}, with_upright_loaf(98), -1, -1},
            {"a level ray is not cut short", {0, 50, 10}, {1, 0, 0}, with_upright_loaf(50), 7.4f, 7.7f},
            {"a level ray at height 100 is not cut short", {0, 100, 10}, {1, 0, 0}, with_upright_loaf(100), 7.4f, 7.7f},
            {"nothing to meet within reach", {0, 5, 0}, {0, 1, 0}, no_loaves, -1, -1},
        };
        for (const Case& c : cases) {
            const Vec4 hit = march.run_one({point(c.origin), point(c.direction)}, c.uniforms);
            // Equal bounds pin the distance exactly: -1, -1 accepts nothing but a miss, and 0, 0
            // nothing but a hit at the start.
            EXPECT_GE(hit[3], c.min_distance) << c.what;
            EXPECT_LE(hit[3], c.max_distance) << c.what;
        }
        const Vec4 inside = march.run_one({point(0.0f, 0.2f, 0.5f), point(1, 0, 0)});
        EXPECT_TRUE(near_xyz(inside, {1, 0, 1}, 0.0f)) << "the floor's magenta line at x = 0";
        // The order of the channels is checked rather than exact values, so the test does not
        // depend on the precise shade where the ray lands.
        const Vec4 loaf = march.run_one({point(0, 50, 10), point(1, 0, 0)}, with_upright_loaf(50));
        EXPECT_GT(loaf[0], loaf[1]) << "bread colour";
        EXPECT_GT(loaf[1], loaf[2]) << "bread colour";
    }
}

// Skimming 0.001 above the floor, each step covers 0.0005 and the threshold
// never catches up: the 400 steps end about 0.2 along, reported as a white hit.
constexpr std::string_view terrain_at = "vec4 probe(vec4 a, vec4 b) { return terrain(a.xyz); }";

TEST(MarchProbe, RayThatRunsOutOfStepsIsAWhiteHit) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe hills = probe(file, terrain_at);
        // The ray below travels from x = 4.5 to about 4.7, and these samples span that stretch. If
        // the terrain does not rise there, the setup no longer holds and ASSERT ends the test
        // before the march is judged.
        for (const float x : {4.5f, 4.6f, 4.7f}) {
            ASSERT_GT(hills.run_one({point(x, 0.301f, 5.5f), {}})[3], 0.01f) << "a hill stands in the way at x = " << x;
        }
        const ShaderProbe march = probe(file, march_from);
        const Vec4 hit = march.run_one({point(4.5f, 0.301f, 5.5f), point(1, 0, 0)});
        EXPECT_TRUE(near_xyz(hit, {1, 1, 1}, 0.0f));
        // 400 steps of 0.0005 make 0.2. The tolerance equals about four steps, so a march that
        // stopped ten steps early or late would fail.
        EXPECT_NEAR(hit[3], 0.2f, 0.002f);
    }
}

// softShadow takes the direction before the origin, so a and b swap places here and cases can
// still be written origin first. Its single float is copied to all four channels, and the test
// reads the first.
constexpr std::string_view shadow_from = "vec4 probe(vec4 a, vec4 b) { return vec4(softShadow(b.xyz, a.xyz, 24.0)); }";

TEST(MarchProbe, SoftShadow) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe shadow = probe(file, shadow_from);
        const SceneUniforms no_loaves = test_scene();
        struct Case {
            const char* what;
            Vec3 origin;
            SceneUniforms uniforms;
            float expected;
        };
        // Straight up from above the highest hill.
        const Case cases[] = {
            {"open sky", {upright_time, 2.0f, upright_time}, no_loaves, 1.0f},
            {"a loaf overhead blocks the light", {upright_time, 2.0f, upright_time}, with_upright_loaf(6.0f), 0.0f},
            {"the floor 0.3 above is nearer than the first sample", {4.5f, 0.0f, 5.5f}, no_loaves, 1.0f},
        };
        for (const Case& c : cases) {
            const Vec4 light = shadow.run_one({point(c.origin), point(0, 1, 0)}, c.uniforms);
            // Exact comparison works because the cases are fully lit or fully blocked, with no
            // partial shadow among them.
            EXPECT_EQ(light[0], c.expected) << c.what;
        }
    }
}

// A floor point away from the hills, lit white: the three light terms show directly.
constexpr std::string_view shade_at = "vec4 probe(vec4 a, vec4 b) { return vec4(shade(sunDirection(), a.xyz, b.xyz), 0.0); }";

TEST(MarchProbe, ShadeByTheSunSkyAndBackLight) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe shade_white = probe(file, shade_at);
        const Vec3 floor_point{4.5f, 0.3f, 5.5f};
        const Vec3 sky_fill{0.0048f, 0.003f, 0.069f};

        SceneUniforms sun_blocked = test_scene();
        sun_blocked.time = 10.0f;
        // A unit vector towards the sun at 10 s, so it has to go with the time set just above.
        // Five units along it from the floor point puts the loaf's centre at about (3.65, 2.97,
        // 1.36), right on the shadow ray.
        const Vec3 sun_at_10{-0.16996f, 0.53369f, -0.82843f};
        sun_blocked = with_loaf(sun_blocked, 0, floor_point.x + 5 * sun_at_10.x, floor_point.y + 5 * sun_at_10.y,
                                floor_point.z + 5 * sun_at_10.z, 1.0f);
        EXPECT_TRUE(near_xyz(shade_white.run_one({point(floor_point), point(1, 1, 1)}, sun_blocked), sky_fill, 1e-5f))
            << "in shadow only the sky fill is left";

        // Taking sky_fill off the expected colour leaves about (0.0499, 0.0779, 0.0779) for the
        // back light.
        SceneUniforms after_sunset = test_scene();
        after_sunset.time = 100.0f;
        EXPECT_TRUE(near_xyz(shade_white.run_one({point(floor_point), point(1, 1, 1)}, after_sunset),
                             {0.054682f, 0.080941f, 0.146941f}, 1e-4f))
            << "facing away from the sun: the back light and the sky fill";
        // Black input shows that the light scales the surface colour and adds nothing of its own.
        EXPECT_TRUE(near_xyz(shade_white.run_one({point(floor_point), point(0, 0, 0)}, after_sunset), {0, 0, 0}, 0.0f))
            << "black stays black";
    }
}

constexpr std::string_view fog_at = "vec4 probe(vec4 a, vec4 b) { return vec4(distanceFog(a.xyz, a.w), 0.0); }";

TEST(MarchProbe, DistanceFogThickensRedFirst) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe fog = probe(file, fog_at);
        struct Case {
            Vec4 colour_and_distance;
            Vec3 expected;
        };
        // The last case gives the fog's own colour, (0.94, 0.12, 0.58), reached when nothing of
        // the surface is left. At distance 100 the black case shows how far each channel has moved
        // towards it: 0.7738 / 0.94 is about 0.82 for red, 0.65 for green and 0.5 for blue. The
        // white case moves by the same shares, for example 1 - 0.5 * (1 - 0.58) = 0.79 in blue.
        const Case cases[] = {
            {{0.2f, 0.4f, 0.6f, 0.0f}, {0.2f, 0.4f, 0.6f}},
            {{0.0f, 0.0f, 0.0f, 100.0f}, {0.773830f, 0.077574f, 0.29f}},
            {{1.0f, 1.0f, 1.0f, 100.0f}, {0.950607f, 0.431127f, 0.79f}},
            {{0.2f, 0.4f, 0.6f, 30.0f}, {0.499993f, 0.324972f, 0.596245f}},
            {{0.2f, 0.4f, 0.6f, 1e5f}, {0.94f, 0.12f, 0.58f}},
        };
        std::vector<ProbeCase> inputs;
        // The cases share one draw, and pixel i answers input i, so the results can be matched to
        // cases by index. The second input stays zero because this probe ignores b.
        for (const Case& c : cases) inputs.push_back({c.colour_and_distance, {}});
        const std::vector<Vec4> fogged = fog.run(inputs);
        for (std::size_t i = 0; i < fogged.size(); ++i) {
            EXPECT_TRUE(near_xyz(fogged[i], cases[i].expected, 2e-6f)) << "case " << i;
        }
    }
}

} // namespace

} // namespace tovira::test
