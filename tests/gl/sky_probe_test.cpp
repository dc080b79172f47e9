// The sky: gradient, both cloud layers, haze, the striped sun disc and its glow.
#include "scene_probe.h"

#include <cmath>

namespace tovira::test {
namespace {

// Here a is the eye and b the ray's direction; the sun follows from the time uniform.
constexpr std::string_view sky_for = "vec4 probe(vec4 a, vec4 b) { return vec4(skyColor(a.xyz, b.xyz, sunDirection()), 0.0); }";
// The noise is a single number copied to all four channels, so the test reads channel 0. For an
// eye at x = z = 4000 the sample point is (0.8 - 3, 0.8 + 2) = (-2.2, 2.8).
constexpr std::string_view low_clouds_for =
    "vec4 probe(vec4 a, vec4 b) { return vec4(fractalNoise(2e-4 * a.xz + vec2(-3.0, 2.0), 0.9, 8)); }";
// The sun's direction from b instead of the time.
constexpr std::string_view sky_under_the_sun =
    "vec4 probe(vec4 a, vec4 b) { return vec4(skyColor(vec3(0.0, 1.0, 0.0), a.xyz, b.xyz), 0.0); }";

// Overhead of this eye the low layer's noise is below -0.1: a clear sky.
constexpr Vec3 clear_eye{4000.0f, 0.0f, 4000.0f};

TEST(SkyProbe, GradientAndHazeWithoutClouds) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe noise = probe(file, low_clouds_for);
        // The expected colours below hold for a cloudless sky, so this is checked first. If the
        // noise changed, the test would stop here instead of reporting a wrong gradient.
        ASSERT_LE(noise.run_one({point(clear_eye), {}})[0], -0.1f);

        const ShaderProbe sky = probe(file, sky_for);
        struct Case {
            const char* what;
            Vec3 eye, rd;
            Vec3 expected;
            float tolerance;
        };
        // The probe returns plain floats, so negative channels can be compared. The level rows
        // allow no tolerance: complete haze must give exactly the same colour from y = 1 as from y
        // = 3000.
        const Case cases[] = {
            {"straight up, negative red and green kept", clear_eye, {0, 1, 0}, {-0.381493f, -0.454862f, 0.196700f}, 1e-5f},
            {"straight down, hazed all the same", {0, 1, 0}, {0, -1, 0}, {0.576104f, 0.519484f, 1.179525f}, 1e-5f},
            {"level: the haze is complete", {0, 1, 0}, {1, 0, 0}, {0.94f, 0.12f, 0.58f}, 0.0f},
            {"level from above the clouds", {0, 3000, 0}, {-1, 0, 0}, {0.94f, 0.12f, 0.58f}, 0.0f},
        };
        for (const Case& c : cases) {
            EXPECT_TRUE(near_xyz(sky.run_one({point(c.eye), point(c.rd)}), c.expected, c.tolerance)) << c.what;
        }
    }
}

TEST(SkyProbe, HighCloudsOnlyAfter75Seconds) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        // Overhead of this eye the high layer's noise peaks.
        const Vec3 eye{50.0f, 0.0f, 750.0f};
        const ShaderProbe sky = probe(file, sky_for);
        // Each call starts from a fresh test scene, so the time is the one thing that differs
        // between the three samples.
        const auto sky_at = [&](float time) {
            SceneUniforms uniforms = test_scene();
            uniforms.time = time;
            return sky.run_one({point(eye), point(0, 1, 0)}, uniforms);
        };
        const Vec4 early = sky_at(10.0f);
        const Vec4 at_75 = sky_at(75.0f);
        const Vec4 after = sky_at(75.01f);
        // The limit itself still belongs to the sky without high clouds. Exact equality with the
        // sample at 10 s also requires that nothing else on this vertical ray varies with time.
        EXPECT_TRUE(near_xyz(at_75, {early[0], early[1], early[2]}, 0.0f));
        for (std::size_t k = 0; k < 3; ++k) EXPECT_GT(after[k] - at_75[k], 0.3f) << "channel " << k;
    }
}

struct SunRay {
    Vec3 sun;
    Vec3 rd;
    float s; // cosine between them
};

// A ray whose y lies dy below that of a sun at `elevation`, in the sun's vertical plane.
SunRay below_the_sun(double elevation, double dy) {
    // The sums are done in double and narrowed at the end. The glow divides by 0.005, so an error
    // in s grows 200 times in the result.
    const double sun_y = std::sin(elevation);
    const double ray_y = sun_y + dy;
    // With x = 0 this root gives the ray unit length, and the minus sign puts it on the sun's
    // side. For elevation 0.3 and dy = -0.0275, y is 0.2680, z is -0.9634 and s comes to about
    // 0.9996.
    const double ray_z = -std::sqrt(1.0 - ray_y * ray_y);
    const double sun_z = -std::cos(elevation);
    return {{0.0f, static_cast<float>(sun_y), static_cast<float>(sun_z)},
            {0.0f, static_cast<float>(ray_y), static_cast<float>(ray_z)},
            static_cast<float>(sun_y * ray_y + sun_z * ray_z)};
}

// A ray at the sun's height, turned about the vertical until its cosine to the sun is s.
SunRay beside_the_sun(double elevation, double s) {
    const double c = std::cos(elevation);
    // This solves s = c * c * cos(angle) + sin(elevation)^2 for the angle. With elevation 0.3 and
    // s = 0.9955 the cosine is 0.90817 / 0.91267 = 0.99507, an angle of about 0.099. The quotient
    // must stay within -1 to 1, or acos gives NaN, and a sun straight overhead would divide by
    // zero.
    const double angle = std::acos((s - std::sin(elevation) * std::sin(elevation)) / (c * c));
    return {{0.0f, static_cast<float>(std::sin(elevation)), static_cast<float>(-c)},
            {static_cast<float>(c * std::sin(angle)), static_cast<float>(std::sin(elevation)),
             static_cast<float>(-c * std::cos(angle))},
            static_cast<float>(c * c * std::cos(angle) + std::sin(elevation) * std::sin(elevation))};
}

// Mixes the colour beneath towards (1, 1, 0.5) by a weight that is 0 up to s = 0.995 and reaches 1
// at s = 1. For s = 0.9955 the weight is 0.1; for s = 0.9945 the colour stays as it was.
Vec3 glow(const Vec3& under, float s) {
    const float w = s > 0.995f ? (s - 0.995f) / 0.005f : 0.0f;
    return {under.x + (1.0f - under.x) * w, under.y + (1.0f - under.y) * w, under.z + (0.5f - under.z) * w};
}

TEST(SkyProbe, SunDiscBandsAndGlow) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe sky = probe(file, sky_under_the_sun);
        const Vec3 pale_yellow{1.0f, 1.0f, 0.5f};
        constexpr Vec3 hazy{-1, -1, -1}; // marks "the sky beneath shows"
        struct Case {
            const char* what;
            SunRay ray;
            Vec3 band;
        };
        // Stripe n is probed at dy = -0.0275 - 0.01 * (n - 1), so the fifth is at -0.0675 and the
        // seventh at -0.0875. With the sun at 0.05 the seventh ray points below the horizon, at y
        // = -0.0375.
        const Case cases[] = {
            {"straight at the sun", below_the_sun(0.3, 0.0), pale_yellow},
            {"solid upper disc", below_the_sun(0.3, -0.01), pale_yellow},
            {"first stripe", below_the_sun(0.3, -0.0275), {1.0f, 0.75f, 0.6f}},
            {"gap above the first stripe", below_the_sun(0.3, -0.0225), hazy},
            {"second stripe", below_the_sun(0.3, -0.0375), {1.0f, 0.65f, 0.7f}},
            {"gap below the second stripe", below_the_sun(0.3, -0.0425), hazy},
            {"fifth stripe", below_the_sun(0.3, -0.0675), {1.0f, 0.5f, 0.92f}},
            {"seventh stripe, low sun", below_the_sun(0.05, -0.0875), {1.0f, 0.5f, 1.0f}},
            {"glow only, just outside the disc", beside_the_sun(0.3, 0.9955), hazy},
            {"beyond the glow", beside_the_sun(0.3, 0.9945), hazy},
        };
        for (const Case& c : cases) {
            const Vec4 seen = sky.run_one({point(c.ray.rd), point(c.ray.sun)});
            // With the sun on the opposite side, the same ray shows the sky without disc or glow.
            // That gives the gaps and the glow rows their base colour without a second copy of the
            // gradient here.
            const Vec3 opposite{-c.ray.sun.x, -c.ray.sun.y, -c.ray.sun.z};
            const Vec4 beneath = sky.run_one({point(c.ray.rd), point(opposite)});
            // No real band has a negative channel, so the marker cannot be mistaken for one. The
            // glow is then laid over a stripe just as over the bare sky.
            const Vec3 under = c.band == hazy ? Vec3{beneath[0], beneath[1], beneath[2]} : c.band;
            EXPECT_TRUE(near_xyz(seen, glow(under, c.ray.s), 2e-4f)) << c.what << ", s = " << c.ray.s;
        }
    }
}

} // namespace

} // namespace tovira::test
