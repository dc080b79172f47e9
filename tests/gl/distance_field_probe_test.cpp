// Shapes, noise, the floor, the hills and the placed loaves of the scene's distance fields.
#include "scene_probe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tovira::test {
namespace {

// Evaluates single GLSL functions of the scene shader at chosen points and compares the results
// with values worked out on the CPU. Each test supplies a small probe function that packs its
// results into one vec4, builds it against every text in fragment_files and feeds it pairs of a
// and b. Results come back in input order, so output i belongs to case i. In scene samples xyz is
// a colour and w a signed distance. Tests that need loaves or a certain time pass uniforms built
// up from test_scene().
constexpr float half_pi = std::numbers::pi_v<float> / 2.0f;

// Shape b.w of the rotations and primitives.
constexpr std::string_view shape_of = R"(
vec4 probe(vec4 a, vec4 b)
{
    int which = int(b.w);
    if (which == 0) return vec4(rotationX(a.w) * a.xyz, 0.0);
    if (which == 1) return vec4(rotationY(a.w) * a.xyz, 0.0);
    if (which == 2) return vec4(rotationZ(a.w) * a.xyz, 0.0);
    if (which == 3) return vec4(bend(a.xyz, a.w), 0.0);
    if (which == 4) return vec4(sphereDistance(a.xyz, a.w));
    if (which == 5) return vec4(ellipsoidDistance(a.xyz, b.xyz));
    return vec4(prismDistance(a.xyz, b.xy));
}
)";

TEST(DistanceFieldProbe, RotationsAndPrimitives) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe shapes = probe(file, shape_of);
        // a.w holds the angle, the bend factor or the sphere's radius, and b.w picks the branch in
        // the probe. Shapes that yield a distance fill all four channels with it, so their
        // expected vector repeats one number.
        struct Case {
            const char* what;
            Vec4 a, b;
            Vec3 expected;
        };
        // The bend turns by 0.25 * 2 = 0.5 radians and leaves z alone. The sphere gives |(3, 4,
        // 0)| - 2 = 3. The ellipsoid gives 4.4 - 2.2 = 2.2, where scaling by the smallest radius
        // would give (2 - 1) * 0.8. Beside the prism the slanted side decides: 1 * 0.866025 - 0.2
        // * 0.5 - 0.5 = 0.266025; using the absolute value of y would add 0.2.
        const Case cases[] = {
            {"rotationX turns +y toward -z", {0, 1, 0, half_pi}, {0, 0, 0, 0}, {0, 0, -1}},
            {"rotationY turns +x toward +z", {1, 0, 0, half_pi}, {0, 0, 0, 1}, {0, 0, 1}},
            {"rotationZ turns +x toward -y", {1, 0, 0, half_pi}, {0, 0, 0, 2}, {0, -1, 0}},
            {"bend turns by k times x", {2, 0, 3, 0.25f}, {0, 0, 0, 3}, {2 * std::cos(0.5f), -2 * std::sin(0.5f), 3}},
            {"sphere", {3, 4, 0, 2}, {0, 0, 0, 4}, {3, 3, 3}},
            {"ellipsoid on its long axis", {4.4f, 0, 0, 0}, {2.2f, 0.8f, 2.1f, 5}, {2.2f, 2.2f, 2.2f}},
            {"prism just below its apex", {0, 0.9f, 0, 0}, {1, 6, 0, 6}, {-0.05f, -0.05f, -0.05f}},
            {"prism above its apex", {0, 1.1f, 0, 0}, {1, 6, 0, 6}, {0.05f, 0.05f, 0.05f}},
            {"prism below its base", {0, -0.6f, 0, 0}, {1, 6, 0, 6}, {0.1f, 0.1f, 0.1f}},
            {"prism beside its base, signed y", {1, -0.2f, 0, 0}, {1, 6, 0, 6}, {0.266025f, 0.266025f, 0.266025f}},
            {"prism past its end", {0, 0, 6.5f, 0}, {1, 6, 0, 6}, {0.5f, 0.5f, 0.5f}},
        };
        std::vector<ProbeCase> inputs;
        for (const Case& c : cases) inputs.push_back({c.a, c.b});
        const std::vector<Vec4> values = shapes.run(inputs);
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_TRUE(near_xyz(values[i], cases[i].expected, 1e-5f)) << cases[i].what;
        }
    }
}

// The hash in 32-bit floats, in the order written. The driver may round the
// final product differently (it may contract or reorder it), so the two agree
// to a few steps of that product's float spacing. A reciprocal multiply
// instead of the division, or other constants, miss by far more.
struct LatticeReference {
    float hash;
    // Largest accepted gap between the shader's hash and this one, measured around the circle by
    // hash_distance.
    float tolerance;
};

// Folds each coordinate into 0 to 50, multiplies, and maps the fraction of the product to -1 to 1.
// The product can approach 50 * 50 * 100 = 250000, where neighbouring floats lie 1/64 apart, so
// one fixed tolerance would not suit all points.
LatticeReference reference_lattice_hash(float x, float y) {
    const float pi = 3.14159265f;
    const float vx = x / pi;
    const float vy = y / pi;
    // Subtracting the floor instead of truncating keeps the fraction non-negative for negative
    // coordinates: -0.25 becomes 0.75.
    const float ux = 50.0f * (vx - std::floor(vx));
    const float uy = 50.0f * (vy - std::floor(vy));
    const float h = ux * uy * (ux + uy);
    const float spacing = std::nextafter(h, INFINITY) - h;
    // Four float steps of h are allowed, doubled because the mapping to -1 to 1 doubles an error
    // in the fraction. For h near 250000 that is 8 / 64 = 0.125, for h near 1000 about 0.0005.
    return {2.0f * (h - std::floor(h)) - 1.0f, 2.0f * 4.0f * spacing};
}

// The driver's sine is close to the library's for small arguments; the large
// factor spreads that to about 0.003 in the hash.
float reference_sine_hash(float x, float y) {
    // The factor magnifies small errors: a sine off by 7e-8 moves the result by about 0.003.
    const float product = std::sin(x * 12.9898f + y * 78.233f) * 43758.5453f;
    return product - std::floor(product);
}

// Hash values live on a circle: the two ends of their range are neighbours.
float hash_distance(float a, float b, float range) {
    // With range 2, the values 0.99 and -0.99 differ by 1.98 but count as 0.02 apart, so rounding
    // that carries a hash over the end of its range does not fail the test.
    const float d = std::fabs(a - b);
    return std::min(d, range - d);
}

// The test unpacks the four channels by position, so their order here has to match its structured
// binding.
constexpr std::string_view noises_at =
    "vec4 probe(vec4 a, vec4 b) { return vec4(latticeHash(a.xy), valueNoise(a.xy), sineHash(a.xy), sineNoise(a.xy)); }";

TEST(DistanceFieldProbe, NoiseAtWholePoints) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe noise = probe(file, noises_at);
        std::vector<ProbeCase> inputs;
        // Whole coordinates of both signs: x runs from -900 to 839 and y from -1200 to 1291.
        for (int i = 0; i < 48; ++i) {
            inputs.push_back({point(static_cast<float>(i * 37 - 900), static_cast<float>(i * 53 - 1200), 0), {}});
        }
        const std::vector<Vec4> values = noise.run(inputs);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const float x = inputs[i].a[0];
            const float y = inputs[i].a[1];
            const auto& [lattice, value, sine_hash, sine_noise] = values[i];
            const LatticeReference reference = reference_lattice_hash(x, y);
            EXPECT_LE(hash_distance(lattice, reference.hash, 2.0f), reference.tolerance)
                << "latticeHash(" << x << ", " << y << ") = " << lattice << ", not " << reference.hash;
            // At a whole point value noise has no neighbours to blend in and must give that
            // corner's hash; the sine noise gives its hash squared.
            EXPECT_FLOAT_EQ(value, lattice) << "valueNoise(" << x << ", " << y << ")";
            EXPECT_FLOAT_EQ(sine_noise, sine_hash * sine_hash) << "sineNoise(" << x << ", " << y << ")";
            EXPECT_GE(lattice, -1.0f);
            EXPECT_LT(lattice, 1.0f);
            // At these large arguments the sine hash is checked for its range alone; its values
            // are compared near the origin below.
            EXPECT_GE(sine_hash, 0.0f);
            EXPECT_LT(sine_hash, 1.0f);
        }
        // Both products are zero at the origin, so no rounding enters and the results are exact: 2
        // * 0 - 1 = -1 for the lattice hash, 0 for the sine hash.
        const Vec4 origin = noise.run_one({point(0, 0, 0), {}});
        EXPECT_EQ(origin[0], -1.0f);
        EXPECT_EQ(origin[2], 0.0f);

        std::vector<ProbeCase> small;
        // An 8 by 5 grid, x from -3 to 4 and y from -2 to 2, which keeps the sine's argument
        // small.
        for (int i = 0; i < 40; ++i) {
            small.push_back({point(static_cast<float>(i % 8 - 3), static_cast<float>(i / 8 - 2), 0), {}});
        }
        const std::vector<Vec4> near_origin = noise.run(small);
        for (std::size_t i = 0; i < near_origin.size(); ++i) {
            const float x = small[i].a[0];
            const float y = small[i].a[1];
            EXPECT_LE(hash_distance(near_origin[i][2], reference_sine_hash(x, y), 1.0f), 0.01f)
                << "sineHash(" << x << ", " << y << ")";
        }
    }
}

constexpr std::string_view nearer_of = "vec4 probe(vec4 a, vec4 b) { return nearer(a, b); }";

// The two sides of each pair differ in colour, so the result shows which was taken. The last pair
// sets -1 against 0: the signed distance must decide, since by magnitude the second would win.
TEST(DistanceFieldProbe, NearerKeepsTheSecondOnATie) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe union_of = probe(file, nearer_of);
        const std::vector<Vec4> picked = union_of.run({
            {{1, 0, 0, 2}, {0, 1, 0, 3}},
            {{1, 0, 0, 2}, {0, 1, 0, 2}},
            {{1, 0, 0, 3}, {0, 1, 0, 2}},
            {{1, 0, 0, -1}, {0, 1, 0, 0}},
        });
        EXPECT_EQ(picked[0], (Vec4{1, 0, 0, 2}));
        EXPECT_EQ(picked[1], (Vec4{0, 1, 0, 2}));
        EXPECT_EQ(picked[2], (Vec4{0, 1, 0, 2}));
        EXPECT_EQ(picked[3], (Vec4{1, 0, 0, -1}));
    }
}

constexpr std::string_view grid_at = "vec4 probe(vec4 a, vec4 b) { return gridFloor(a.xyz, 0.3); }";

TEST(DistanceFieldProbe, GridFloorLines) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe grid = probe(file, grid_at);
        const Vec3 magenta{1, 0, 1};
        const Vec3 cyan{0, 1, 1};
        const Vec3 black{0, 0, 0};
        struct Case {
            Vec3 p;
            Vec3 colour;
        };
        // Lines lie just above whole coordinates: -0.99 is 0.01 above -1 and on a line, while
        // -0.01 is 0.99 above -1 and is not. Lines near whole x are magenta and those near whole z
        // cyan; where both meet, at (3, 7), magenta wins.
        const Case cases[] = {
            {{2.01f, 0.3f, 0.5f}, magenta},  {{-0.01f, 0.3f, 0.5f}, black}, {{-0.99f, 0.3f, 0.5f}, magenta},
            {{0.5f, 0.3f, 4.02f}, cyan},     {{0.5f, 0.3f, -0.01f}, black}, {{3.0f, 0.3f, 7.0f}, magenta},
            {{0.5f, 1.3f, 0.5f}, black},
        };
        std::vector<ProbeCase> inputs;
        for (const Case& c : cases) inputs.push_back({point(c.p), {}});
        const std::vector<Vec4> samples = grid.run(inputs);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const Case& c = cases[i];
            // Zero tolerance demands the pure colours, so a blended line edge would fail.
            EXPECT_TRUE(near_xyz(samples[i], c.colour, 0.0f)) << "at (" << c.p.x << ", " << c.p.z << ")";
            EXPECT_NEAR(samples[i][3], c.p.y - 0.3f, 1e-7f);
        }
    }
}

constexpr std::string_view terrain_or_scene_at =
    "vec4 probe(vec4 a, vec4 b) { return b.w == 0.0 ? terrain(a.xyz) : scene(a.xyz); }";

TEST(DistanceFieldProbe, HillsAreGreyWithTheDayAndAbsentBelowTheFloor) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe hills = probe(file, terrain_or_scene_at);
        struct Case {
            float time;
            float grey;
        };
        // The grey follows 0.6 * (1 - time / 100): 50 s gives 0.3. It is not clamped at zero, so
        // 110 s gives -0.06.
        const Case days[] = {{0.0f, 0.6f}, {50.0f, 0.3f}, {100.0f, 0.0f}, {110.0f, -0.06f}};
        for (const Case& day : days) {
            SceneUniforms uniforms = test_scene();
            uniforms.time = day.time;
            // The fourth component of the second point picks terrain (0) or the whole scene (1).
            // The first two samples share a place 0.1 below the floor; the third asks terrain
            // exactly at the floor's height.
            const std::vector<Vec4> samples = hills.run({
                {point(2.5f, 0.2f, 0.5f), point(0, 0, 0, 0)},
                {point(2.5f, 0.2f, 0.5f), point(0, 0, 0, 1)},
                {point(2.5f, 0.3f, 0.5f), point(0, 0, 0, 0)},
            }, uniforms);
            const Vec4& below = samples[0];
            EXPECT_TRUE(near_xyz(below, {day.grey, day.grey, day.grey}, 1e-6f)) << "at " << day.time << " s";
            EXPECT_EQ(below[3], 100.0f) << "at " << day.time << " s";
            // Below the floor the floor's own negative distance wins the union.
            EXPECT_NEAR(samples[1][3], -0.1f, 1e-6f);
            EXPECT_TRUE(near_xyz(samples[1], {0, 0, 0}, 0.0f));
            // A hill rises there: at the floor's height the point is inside it.
            EXPECT_LT(samples[2][3], -0.5f);
        }
    }
}

// A world point at `offset` from loaf 0 at `centre` with divisor w, through scene.
constexpr std::string_view scene_sample = "vec4 probe(vec4 a, vec4 b) { return scene(a.xyz); }";

TEST(DistanceFieldProbe, LoafFarAwayReportsItsBoundingSphere) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe sample = probe(file, scene_sample);
        struct Case {
            float w;
            Vec3 offset;
            float distance;
        };
        // The offset is scaled by w into the loaf's frame, shortened by the sphere's radius 2.5
        // and divided by w to return to world units. Offset (3.6, 0, 4.8) is 6 long, so w 1 gives
        // 3.5; with w 4, 2 units become 8 and (8 - 2.5) / 4 = 1.375.
        const Case cases[] = {
            {2.0f, {0, 4, 0}, 2.75f},   // 8 units away in its own frame: (8 - 2.5) / 2
            {1.0f, {3.6f, 0, 4.8f}, 3.5f},
            {4.0f, {0, 0, -2}, 1.375f},
        };
        for (const Case& c : cases) {
            // At height 50 the floor is far below the sampled points, so the loaf's distance wins
            // the union.
            const SceneUniforms uniforms = with_loaf(test_scene(), 0, 1.0f, 50.0f, 2.0f, c.w);
            const Vec4 s = sample.run_one({point(1.0f + c.offset.x, 50.0f + c.offset.y, 2.0f + c.offset.z), {}}, uniforms);
            EXPECT_NEAR(s[3], c.distance, 1e-5f) << "w " << c.w;
            EXPECT_TRUE(near_xyz(s, {0, 0, 0}, 0.0f)) << "w " << c.w;
        }
    }
}

// Halving the size divisor's reach: the same shape at half the size, with half the colour.
TEST(DistanceFieldProbe, LoafSizeDivisorScalesShapeAndColour) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe sample = probe(file, scene_sample);
        const Vec3 centre{1.0f, 50.0f, 2.0f};
        const Vec3 offsets[] = {{0.5f, 0.25f, 0.5f}, {2.0f, 0.0f, 0.0f}, {0.0f, 0.75f, 1.0f}, {-1.5f, -0.5f, 0.25f}};
        // Both loaves share one centre because the tumble depends on the centre's x and z; moving
        // one would turn it differently.
        const SceneUniforms full = with_loaf(test_scene(), 0, centre.x, centre.y, centre.z, 1.0f);
        const SceneUniforms half = with_loaf(test_scene(), 0, centre.x, centre.y, centre.z, 2.0f);
        std::vector<ProbeCase> at_full;
        std::vector<ProbeCase> at_half;
        for (const Vec3& o : offsets) {
            at_full.push_back({point(centre.x + o.x, centre.y + o.y, centre.z + o.z), {}});
            // Half the offset with divisor 2 reaches the same point of the loaf's own frame as the
            // full offset with divisor 1: 1.0 * 2 and 2.0 * 1 are both 2.
            at_half.push_back({point(centre.x + o.x / 2, centre.y + o.y / 2, centre.z + o.z / 2), {}});
        }
        const std::vector<Vec4> big = sample.run(at_full, full);
        const std::vector<Vec4> small = sample.run(at_half, half);
        for (std::size_t i = 0; i < big.size(); ++i) {
            // Black samples would pass the halving of the colour below without proving anything,
            // so the colour is required first.
            EXPECT_GT(big[i][0], 0.3f) << "offset " << i << " should lie on or in the loaf, in bread colour";
            for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(small[i][k], big[i][k] / 2, 1e-5f) << "offset " << i;
        }
    }
}

// The loaf is long in x and z and flat in y; its tumble turns it about x by
// iTime - x, then about z by iTime - z.
TEST(DistanceFieldProbe, LoafTumblesAboutXThenZ) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe sample = probe(file, scene_sample);
        struct Case {
            float about_x, about_z;
            bool inside_along_x, inside_along_y, inside_along_z;
        };
        // The probes sit 1.6 from the centre: inside along a long axis, outside along the flat
        // one. The last row fixes the order of the turns. Turning about x first takes the x probe
        // to the flat axis and keeps y and z inside; turning about z first would leave z outside
        // and x inside.
        const Case cases[] = {
            {0.0f, 0.0f, true, false, true},
            {half_pi, 0.0f, true, true, false},
            {0.0f, half_pi, false, true, true},
            {half_pi, half_pi, false, true, true},
        };
        const float time = 10.0f;
        for (const Case& c : cases) {
            SceneUniforms uniforms = test_scene();
            uniforms.time = time;
            // Inverts the tumble's angles: at time 10 a wanted turn of pi/2 puts the centre at
            // about 8.43, and iTime - x gives the turn back.
            const Vec3 centre{time - c.about_x, 50.0f, time - c.about_z};
            uniforms = with_loaf(uniforms, 0, centre.x, centre.y, centre.z, 1.0f);
            const std::vector<Vec4> s = sample.run({
                {point(centre.x + 1.6f, centre.y, centre.z), {}},
                {point(centre.x, centre.y + 1.6f, centre.z), {}},
                {point(centre.x, centre.y, centre.z + 1.6f), {}},
            }, uniforms);
            EXPECT_EQ(s[0][3] < 0.0f, c.inside_along_x) << "turned " << c.about_x << " about x, " << c.about_z << " about z";
            EXPECT_EQ(s[1][3] < 0.0f, c.inside_along_y) << "turned " << c.about_x << " about x, " << c.about_z << " about z";
            EXPECT_EQ(s[2][3] < 0.0f, c.inside_along_z) << "turned " << c.about_x << " about x, " << c.about_z << " about z";
        }
    }
}

// Once a loaf is closer than EPSILON the rest are skipped, even one that is closer still.
TEST(DistanceFieldProbe, LoafLoopStopsAtTheFirstLoafReached) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe sample = probe(file, scene_sample);
        // Slot 3 holds a half-size loaf and slot 7 a full-size one at the same centre. The larger
        // is deeper there, so it would win the union if the loop went on.
        SceneUniforms uniforms = with_loaf(test_scene(), 3, 1.0f, 50.0f, 2.0f, 2.0f);
        uniforms = with_loaf(uniforms, 7, 1.0f, 50.0f, 2.0f, 1.0f);
        const Vec4 centre = sample.run_one({point(1.0f, 50.0f, 2.0f), {}}, uniforms);
        const SceneUniforms only_the_small_one = with_loaf(test_scene(), 3, 1.0f, 50.0f, 2.0f, 2.0f);
        const Vec4 small = sample.run_one({point(1.0f, 50.0f, 2.0f), {}}, only_the_small_one);
        // The small loaf must itself be reached, or the loop would have no cause to stop and the
        // comparison below would show nothing.
        ASSERT_LT(small[3], 0.0f);
        EXPECT_EQ(centre, small);
    }
}

// Float spacing near these coordinates leaves the differences a few percent of noise;
// a one-sided difference or a missing axis is off by far more.
constexpr std::string_view normal_at = "vec4 probe(vec4 a, vec4 b) { return vec4(sceneNormal(a.xyz), 0.0); }";

TEST(DistanceFieldProbe, NormalsByCentralDifferences) {
    for (const char* file : fragment_files) {
        SCOPED_TRACE(file);
        const ShaderProbe normal = probe(file, normal_at);
        // Seen from 1.5 away a loaf with divisor 4 is a sphere: 6 away in its own frame.
        const SceneUniforms uniforms = with_loaf(test_scene(), 0, 0.5f, 3.5f, 0.5f, 4.0f);
        struct Case {
            const char* what;
            Vec3 p;
            Vec3 n;
        };
        // The last normal is the offset over its length, (0.9, 1.2, 0) / 1.5 = (0.6, 0.8, 0), and
        // needs two axes right at once.
        const Case cases[] = {
            {"the floor between the hills", {4.5f, 0.3f, 5.5f}, {0, 1, 0}},
            {"above the loaf", {0.5f, 5.0f, 0.5f}, {0, 1, 0}},
            {"beside the loaf", {0.5f, 3.5f, 2.0f}, {0, 0, 1}},
            {"above and beside the loaf", {0.5f + 0.9f, 3.5f + 1.2f, 0.5f}, {0.6f, 0.8f, 0}},
        };
        for (const Case& c : cases) {
            EXPECT_TRUE(near_xyz(normal.run_one({point(c.p), {}}, uniforms), c.n, 0.05f)) << c.what;
        }
    }
}

} // namespace

} // namespace tovira::test
