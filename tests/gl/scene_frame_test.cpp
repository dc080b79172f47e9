// Whole frames of the real scene program, and of the demo's own update and render:
// the fades, the sky left ungraded, and what the camera sees of the floor, the sky and a loaf.
#include "scene_frame.h"

#include "common/offline_demo.h"
#include "embedded_shaders.h"
#include "shader_probe.h"
#include "shots.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tovira::test {
namespace {

int count_pixels(const Frame& frame, int first_row, int end_row, const std::function<bool(const float*)>& wanted) {
    int count = 0;
    for (int y = first_row; y < end_row; ++y) {
        for (int x = 0; x < frame.width; ++x) count += wanted(frame.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

bool is_magenta(const float* p) { return p[0] > 0.3f && p[2] > 0.3f && p[1] < 0.15f && p[2] >= p[0]; }
bool is_cyan(const float* p) { return p[1] > 0.3f && p[2] > 0.3f && p[0] < 0.15f; }

TEST(SceneFrame, FadesScaleAllFourComponents) {
    struct Case {
        float time;
        float alpha;
    };
    const Case cases[] = {{0.0f, 0.0f},   {1.0f, 0.5f},   {2.0f, 1.0f},   {50.0f, 1.0f},
                          {100.0f, 1.0f}, {102.5f, 0.5f}, {105.0f, 0.0f}, {110.0f, -1.0f}};
    for (const Case& c : cases) {
        SceneUniforms uniforms = test_scene();
        uniforms.time = c.time;
        const Frame frame = render_scene_frame(uniforms, 4, 2);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) EXPECT_FLOAT_EQ(frame.pixel(x, y)[3], c.alpha) << "at " << c.time << " s";
        }
    }
}

// A whole frame, top row first, channels in floats: 0 to 1 from an 8-bit picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::array<float, 3>> rgb;

    const float* at(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)].data();
    }
};

constexpr int picture_width = 96;
constexpr int picture_height = 54;

// The demo's own update and render: shot 1's camera path and the loaves it drops.
Picture through_the_timeline(float seconds) {
    constexpr int fps = 10;
    tools::OfflineDemo demo(picture_width, picture_height, fps, 1);
    const auto frame = static_cast<std::int64_t>(seconds * fps);
    while (demo.frame() < frame) demo.step();
    demo.render();
    const tools::Image image = demo.read();
    Picture picture{image.width, image.height, {}};
    for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
        picture.rgb.push_back({image.rgb[i] / 255.0f, image.rgb[i + 1] / 255.0f, image.rgb[i + 2] / 255.0f});
    }
    return picture;
}

// The scene program alone, from where shot 1 starts, with no loaf in sight.
Picture through_the_scene_program(float seconds) {
    SceneUniforms uniforms = test_scene();
    uniforms.time = seconds;
    uniforms.camera = {3.0f, 1.1f, 0.0f};
    uniforms.target = {3.0f, 0.8f, -100.0f};
    const Frame frame = render_scene_frame(uniforms, picture_width, picture_height);
    Picture picture{frame.width, frame.height, {}};
    for (int y = frame.height - 1; y >= 0; --y) {
        for (int x = 0; x < frame.width; ++x) picture.rgb.push_back({frame.pixel(x, y)[0], frame.pixel(x, y)[1], frame.pixel(x, y)[2]});
    }
    return picture;
}

struct FrameSource {
    const char* name;
    Picture (*at_seconds)(float seconds);
    int sky_percent_of_the_top_row; // a falling loaf may cross the top edge
};

const FrameSource first_shot_sources[] = {
    {"timeline", through_the_timeline, 75},
    {"scene program", through_the_scene_program, 100},
};

TEST(FirstShotFrames, BlackAtTheStartAndAtTheEnd) {
    for (const FrameSource& source : first_shot_sources) {
        SCOPED_TRACE(source.name);
        for (const float seconds : {0.0f, static_cast<float>(sequence_end_seconds())}) {
            const Picture picture = source.at_seconds(seconds);
            int lit = 0;
            for (const auto& p : picture.rgb) lit += p[0] > 0 || p[1] > 0 || p[2] > 0;
            EXPECT_EQ(lit, 0) << "at " << seconds << " s";
        }
    }
}

TEST(FirstShotFrames, BluishSkyAboveAndMagentaFloorLinesBelow) {
    for (const FrameSource& source : first_shot_sources) {
        SCOPED_TRACE(source.name);
        const Picture picture = source.at_seconds(3.0f);
        int bluish_top = 0;
        for (int x = 0; x < picture.width; ++x) {
            const float* p = picture.at(x, 0);
            bluish_top += p[2] > 0.4f && p[2] > 3 * p[0] && p[2] > 3 * p[1];
        }
        EXPECT_GE(100 * bluish_top, source.sky_percent_of_the_top_row * picture.width);
        int magenta_below = 0;
        int not_finite = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const float* p = picture.at(x, y);
                if (y >= picture.height / 2) magenta_below += is_magenta(p);
                not_finite += !std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]);
            }
        }
        EXPECT_GE(magenta_below, 8);
        EXPECT_EQ(not_finite, 0);
    }
}

// The lines along x are far thinner than a pixel at this size when seen from
// the first shot's height, so look down at a crossing from close by, between the
// hills: x = 3 lies to the camera's left, which the mirrored picture shows on the right.
TEST(SceneFrame, CloseUpOfALineCrossing) {
    SceneUniforms uniforms = test_scene();
    uniforms.time = 5.0f;
    uniforms.camera = {3.3f, 0.9f, -5.6f};
    uniforms.target = {3.3f, 0.3f, -6.0f};
    const Frame frame = render_scene_frame(uniforms, 96, 54);
    EXPECT_GE(count_pixels(frame, 0, frame.height, is_cyan), frame.width);
    EXPECT_GE(count_pixels(frame, 0, frame.height, is_magenta), 40);
    int magenta_on_the_left = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width / 2; ++x) magenta_on_the_left += is_magenta(frame.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(magenta_on_the_left, 0);
}

// A one-pixel frame sees along its centre ray, exactly toward the target.
TEST(SceneFrame, SkyIsNeitherGradedNorClamped) {
    SceneUniforms uniforms = test_scene();
    uniforms.time = 10.0f;
    uniforms.camera = {4000.0f, 1.0f, 4000.0f};
    uniforms.target = {4000.0f, 11.0f, 3999.9f};
    const Frame frame = render_scene_frame(uniforms, 1, 1);

    const ShaderProbe sky(shaders::fragment_text(),
                          "vec4 probe(vec4 a, vec4 b) { return vec4(skyColor(a.xyz, normalize(b.xyz - a.xyz), sunDirection()), 1.0); }");
    const Vec4 expected = sky.run_one({{4000.0f, 1.0f, 4000.0f, 0.0f}, {4000.0f, 11.0f, 3999.9f, 0.0f}}, uniforms);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(frame.pixel(0, 0)[k], expected[k], 1e-5f) << "component " << k;
    EXPECT_LT(frame.pixel(0, 0)[0], -0.3f);
}

// Seen from the sun's side, the loaf in the middle of the view is lit bread.
TEST(SceneFrame, LoafFromTheUniformArrayIsDrawn) {
    SceneUniforms uniforms = test_scene();
    uniforms.time = 10.0f;
    uniforms.camera = {-1.7f, 10.3f, -8.3f};
    uniforms.target = {0.0f, 5.0f, 0.0f};
    const Frame empty = render_scene_frame(uniforms, 1, 1);
    const Frame last_loaf = render_scene_frame(with_loaf(uniforms, loaf_count - 1, 0.0f, 5.0f, 0.0f, 1.0f), 1, 1);
    const float* bread = last_loaf.pixel(0, 0);
    EXPECT_GT(bread[0], 0.5f);
    EXPECT_GT(bread[0], bread[1]);
    EXPECT_GT(bread[1], bread[2]);
    EXPECT_GT(std::fabs(bread[0] - empty.pixel(0, 0)[0]) + std::fabs(bread[2] - empty.pixel(0, 0)[2]), 0.2f);
}

} // namespace
} // namespace tovira::test
