// The sun's course, the per-pixel camera rays and the colour grading of surfaces.
#include "scene_probe.h"

#include <cmath>

namespace tovira::test {
namespace {

constexpr std::string_view sun_for = "vec4 probe(vec4 a, vec4 b) { return vec4(sunDirection(), 0.0); }";

TEST(CameraProbe, SunSinksTowardMinusZAndCrossesTheHorizonAt80Seconds) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe sun = probe(file, sun_for);
        struct Case {
            float time;
            Vec3 direction;
        };
        const Case cases[] = {
            {0.0f, {-0.2168f, 0.5690f, -0.7932f}},
            {80.0f, {0.0300f, 0.0f, -0.9996f}},
            {100.0f, {0.0099f, -0.1949f, -0.9808f}},
        };
        for (const Case& c : cases) {
            SceneUniforms uniforms = test_scene();
            uniforms.time = c.time;
            const Vec4 d = sun.run_one({}, uniforms);
            EXPECT_TRUE(near_xyz(d, c.direction, 2e-4f)) << "at " << c.time << " s";
        }
        SceneUniforms at_80 = test_scene();
        at_80.time = 80.0f;
        EXPECT_EQ(sun.run_one({}, at_80)[1], 0.0f) << "the sun sits exactly on the horizon at 80 s";
    }
}

// The world-space ray of the pixel at an offset (a.w, b.w) from the centre of iResolution,
// for an eye at a.xyz looking at b.xyz.
constexpr std::string_view world_ray = R"(
vec4 probe(vec4 a, vec4 b)
{
    mat4 toWorld = lookAtMatrix(a.xyz, b.xyz, vec3(0.0, 1.0, 0.0));
    return toWorld * vec4(viewRay(FOV_DEGREES, iResolution, iResolution / 2.0 + vec2(a.w, b.w)), 0.0);
}
)";

TEST(CameraProbe, CentreRayPointsAtTheTarget) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe ray = probe(file, world_ray);
        struct Case {
            Vec3 eye, target;
            float width, height;
        };
        const Case cases[] = {
            {{3.0f, 1.1f, 0.0f}, {3.0f, 0.8f, -100.0f}, 96, 54},
            {{0.0f, 1.5f, -2.0f}, {0.0f, 0.0f, -20.0f}, 96, 54},
            {{-20.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1920, 1080},
            {{10.0f, 2.0f, -10.0f}, {-10.0f, 2.0f, -100.0f}, 320, 180},
            {{0.0f, 5.0f, 10.0f}, {0.0f, 5.0f, 0.0f}, 7, 5},
        };
        for (const Case& c : cases) {
            const Vec4 d = ray.run_one({point(c.eye), point(c.target)}, test_scene(), Resolution{c.width, c.height});
            const Vec3 towards{c.target.x - c.eye.x, c.target.y - c.eye.y, c.target.z - c.eye.z};
            const float length = std::hypot(towards.x, towards.y, towards.z);
            const Vec3 forward{towards.x / length, towards.y / length, towards.z / length};
            EXPECT_TRUE(near_xyz(d, forward, 1e-6f)) << "at " << c.width << "x" << c.height;
        }
    }
}

// Screen right is world left for a camera looking down -z; screen up stays up.
TEST(CameraProbe, PictureIsMirroredLeftToRightOnly) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe ray = probe(file, world_ray);
        struct Case {
            float dx, dy;
            int sign_x, sign_y;
        };
        const Case cases[] = {{10.0f, 0.0f, -1, 0}, {-10.0f, 0.0f, 1, 0}, {0.0f, 10.0f, 0, 1}, {0.0f, -10.0f, 0, -1}};
        std::vector<ProbeCase> inputs;
        for (const Case& c : cases) inputs.push_back({point(0.0f, 5.0f, 10.0f, c.dx), point(0.0f, 5.0f, 0.0f, c.dy)});
        const std::vector<Vec4> rays = ray.run(inputs);
        const auto sign = [](float v) { return v > 1e-6f ? 1 : v < -1e-6f ? -1 : 0; };
        for (std::size_t i = 0; i < rays.size(); ++i) {
            const Case& c = cases[i];
            EXPECT_EQ(sign(rays[i][0]), c.sign_x) << "pixel offset (" << c.dx << ", " << c.dy << ")";
            EXPECT_EQ(sign(rays[i][1]), c.sign_y) << "pixel offset (" << c.dx << ", " << c.dy << ")";
            EXPECT_LT(rays[i][2], 0.0f);
        }
    }
}

// The depth uses the whole height: about 32.2 degrees vertically at any width.
// The angles off the axis, and the length, of the ray for size a.xy at pixel a.zw.
constexpr std::string_view ray_angles = R"(
vec4 probe(vec4 a, vec4 b)
{
    vec3 d = viewRay(FOV_DEGREES, a.xy, a.zw);
    return vec4(degrees(atan(abs(d.x), -d.z)), degrees(atan(abs(d.y), -d.z)), length(d), 0.0);
}
)";

TEST(CameraProbe, ViewAnglesFollowTheHeight) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe edge = probe(file, ray_angles);
        struct Case {
            float width, height, x, y;
            float horizontal_degrees, vertical_degrees;
        };
        const Case cases[] = {
            {96, 54, 48, 54, 0.0f, 16.102f},     // top edge
            {96, 54, 96, 27, 27.167f, 0.0f},     // right edge
            {192, 54, 96, 54, 0.0f, 16.102f},    // wider window: same vertical view
            {192, 54, 192, 27, 45.746f, 0.0f},   // ... and a wider horizontal one
            {1920, 1080, 960, 0, 0.0f, 16.102f}, // bottom edge at full size
        };
        std::vector<ProbeCase> inputs;
        for (const Case& c : cases) inputs.push_back({point(c.width, c.height, c.x, c.y), {}});
        const std::vector<Vec4> angles = edge.run(inputs);
        for (std::size_t i = 0; i < angles.size(); ++i) {
            EXPECT_NEAR(angles[i][0], cases[i].horizontal_degrees, 2e-3f) << "case " << i;
            EXPECT_NEAR(angles[i][1], cases[i].vertical_degrees, 2e-3f) << "case " << i;
            EXPECT_NEAR(angles[i][2], 1.0f, 1e-6f) << "case " << i;
        }
    }
}

// Green's power, the multiply, the blue lift, then the smoothstep: in that order.
constexpr std::string_view graded_fog = "vec4 probe(vec4 a, vec4 b) { return vec4(grade(distanceFog(a.xyz, a.w)), 0.0); }";

TEST(CameraProbe, GradingOfFoggedSurfaceColours) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe graded = probe(file, graded_fog);
        struct Case {
            Vec4 colour_and_distance;
            Vec3 expected;
        };
        const Case cases[] = {
            {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.028f}}, // black at distance 0: only the blue lift shows
            {{0.5f, 0.5f, 0.5f, 0.0f}, {0.514998f, 0.534811f, 0.57475f}},
            {{0.2f, 0.6f, 0.9f, 0.0f}, {0.107869f, 0.674814f, 0.977158f}},
            {{1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.999702f, 1.0f}},
        };
        std::vector<ProbeCase> inputs;
        for (const Case& c : cases) inputs.push_back({c.colour_and_distance, {}});
        const std::vector<Vec4> colours = graded.run(inputs);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            EXPECT_TRUE(near_xyz(colours[i], cases[i].expected, 2e-5f)) << "case " << i;
        }
    }
}

} // namespace

} // namespace tovira::test
