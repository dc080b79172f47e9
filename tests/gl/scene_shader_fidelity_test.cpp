// The shipped scene shader skips work that cannot change a pixel; the readable one
// (src/shaders/readable) computes everything. Both must draw the same picture.
#include "common/offline_demo.h"
#include "common/scene_shaders.h"
#include "common/render_target.h"
#include "demo_construction.h"
#include "scene_render.h"
#include "shots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tovira::tools {
namespace {

constexpr int width = 96;
constexpr int height = 54;
constexpr int tolerance = 2;              // in 1/255 of a channel
constexpr double allowed_fraction = 0.001; // of the pixels, beyond the tolerance

const char* const readable_path = TOVIRA_SOURCE_DIR "/src/shaders/readable/fragment.glsl";

struct Difference {
    std::string where;
    int differing = 0; // pixels with a channel off by more than the tolerance
    int largest = 0;   // the largest channel difference
    double fraction() const { return static_cast<double>(differing) / (width * height); }
};

Difference compare(const Image& reference, const Image& shipped, std::string where) {
    Difference difference{std::move(where)};
    for (std::size_t i = 0; i < reference.rgb.size(); i += 3) {
        int pixel = 0;
        for (std::size_t c = i; c < i + 3; ++c) pixel = std::max(pixel, std::abs(reference.rgb[c] - shipped.rgb[c]));
        difference.largest = std::max(difference.largest, pixel);
        if (pixel > tolerance) ++difference.differing;
    }
    return difference;
}

void expect_same_pictures(const std::vector<Difference>& differences) {
    ASSERT_FALSE(differences.empty());
    const Difference& worst = *std::max_element(
        differences.begin(), differences.end(),
        [](const Difference& a, const Difference& b) { return a.differing < b.differing; });
    EXPECT_LE(worst.fraction(), allowed_fraction)
        << "worst frame " << worst.where << ": " << worst.differing << " of " << width * height << " pixels ("
        << std::fixed << std::setprecision(2) << 100.0 * worst.fraction() << "%) differ by more than "
        << tolerance << "/255, the largest by " << worst.largest << "/255";
}

// Two frames in each shot, at a quarter and three quarters of it, and both fades.
std::vector<double> timeline_seconds() {
    std::vector<double> seconds{1.0, 102.5};
    for (const ShotSpan& shot : shot_spans()) {
        seconds.push_back(shot.start + 0.25 * shot.length);
        seconds.push_back(shot.start + 0.75 * shot.length);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds;
}

TEST(SceneShaderFidelity, SamePictureAsTheReadableShaderOverTheTimeline) {
    constexpr int fps = 60;
    constexpr std::uint64_t seed = 5; // its loaves are in view in many of these frames
    OfflineDemo demo(width, height, fps, seed);
    const Program readable = load_reference_program(readable_path).value();
    std::vector<Difference> differences;
    for (double second : timeline_seconds()) {
        const auto frame = static_cast<std::int64_t>(second * fps);
        while (demo.frame() < frame) demo.step();
        demo.render_with(readable);
        const Image reference = demo.read();
        demo.render();
        std::ostringstream where;
        where << "at " << demo.frame_seconds(frame) << " s";
        differences.push_back(compare(reference, demo.read(), where.str()));
    }
    expect_same_pictures(differences);
}

// Loaves set by hand where the timeline rarely puts them: overlapping each other,
// close to the camera, around it. The others wait far away.
struct Pose {
    std::string name;
    float seconds;
    Vec3 camera;
    Vec3 target;
    std::vector<std::pair<std::size_t, Loaf>> placed; // index in the array, loaf
};

std::vector<Loaf> loaves_of(const Pose& pose) {
    std::vector<Loaf> loaves(loaf_count, Loaf{{0.0f, 1.0f, -900.0f}, 0.0f, 1.0f});
    for (const auto& [index, loaf] : pose.placed) loaves[index] = loaf;
    return loaves;
}

std::vector<Pose> poses() {
    return {
        // Inside two loaves at once: just under the sunlit skin of the first in the
        // array, deep in a small second one. The first colours the whole picture.
        // Centred at x = z = the time, it does not turn.
        Pose{"inside two loaves",
             60.0f,
             {60.0f, 2.5f, 57.75f},
             {60.0f, 2.5f, 40.0f},
             {{0, Loaf{{60.0f, 2.5f, 60.0f}, 0.0f, 1.0f}}, {1, Loaf{{60.0f, 2.4f, 57.8f}, 0.0f, 3.0f}}}},
        // Inside a loaf sunk into the floor, nearer its skin than the floor's: the
        // loaf stops the union, yet the floor still wins the picture.
        Pose{"inside a loaf below the floor",
             60.0f,
             {60.01f, 0.1f, 57.75f},
             {60.01f, 0.1f, 40.0f},
             {{0, Loaf{{60.0f, 0.1f, 60.0f}, 0.0f, 1.0f}}}},
        // A pile filling the view, in slots spread over the whole array.
        Pose{"a pile close up",
             20.0f,
             {0.0f, 3.0f, 9.0f},
             {0.0f, 1.5f, 0.0f},
             {{2, Loaf{{-1.5f, 1.5f, 0.0f}, 0.0f, 1.0f}},
              {9, Loaf{{1.0f, 1.8f, 0.5f}, 0.0f, 1.5f}},
              {13, Loaf{{0.0f, 2.5f, -1.0f}, 0.0f, 3.0f}},
              {19, Loaf{{0.5f, 1.0f, 1.0f}, 0.0f, 1.2f}}}},
        // Sinking through the floor beside the hills, in the low evening sun.
        Pose{"sinking at dusk",
             79.0f,
             {-4.0f, 1.2f, 6.0f},
             {0.0f, 0.4f, 0.0f},
             {{5, Loaf{{0.0f, 0.2f, 0.0f}, 0.0f, 1.0f}}, {6, Loaf{{1.2f, 0.5f, -0.5f}, 0.0f, 2.5f}}}},
        // High above the hills looking down over loaves: the upper rays stay above
        // every hill until they end, the lower ones fall past the loaves' tops.
        Pose{"high above the hills",
             20.0f,
             {0.0f, 20.0f, 0.0f},
             {0.0f, 12.0f, -30.0f},
             {{3, Loaf{{0.0f, 8.0f, -15.0f}, 0.0f, 1.0f}}, {11, Loaf{{3.0f, 1.0f, -25.0f}, 0.0f, 2.0f}}}},
        // Rays that skim the ridge along z = 30, where the hills reach their
        // greatest height (every lattice value there is -1).
        Pose{"grazing the highest ridge", 20.0f, {0.0f, 1.9f, 38.0f}, {0.0f, 1.75f, 20.0f}, {}},
        // Along that ridge, just above it: the middle rows climb at about the rate the
        // hit threshold grows, where a ray starts to count as climbing; some run out of
        // steps.
        Pose{"climbing slowly along the highest ridge", 20.0f, {-20.0f, 1.83f, 30.0f}, {20.0f, 1.88f, 30.0f}, {}},
        // Loaves across the far end of the rays: part of each lies beyond their reach.
        Pose{"loaves at the end of the rays",
             20.0f,
             {0.0f, 4.0f, 0.0f},
             {0.0f, 4.0f, -100.0f},
             {{0, Loaf{{0.0f, 4.0f, -99.0f}, 0.0f, 1.0f}}, {17, Loaf{{-3.0f, 5.0f, -98.5f}, 0.0f, 2.0f}}}},
        // A loaf between the ground and the sun (about (-0.13, 0.49, -0.86) at
        // 20 s): its shadow's edge is drawn by rays that pass it and leave its reach.
        Pose{"the shadow of a loaf",
             20.0f,
             {0.0f, 3.0f, 8.0f},
             {0.0f, 0.3f, 0.0f},
             {{8, Loaf{{-0.5f, 2.25f, -3.46f}, 0.0f, 2.0f}}, {9, Loaf{{1.5f, 3.5f, -6.0f}, 0.0f, 3.0f}}}},
        // Nearly straight down onto a loaf: the middle rays are too steep for the
        // loaves' regions to be told apart along them, so every loaf is theirs.
        Pose{"straight down onto a loaf",
             30.0f,
             {0.0f, 14.0f, 0.002f},
             {0.0f, 0.3f, 0.0f},
             {{4, Loaf{{0.3f, 6.0f, -0.2f}, 0.0f, 1.0f}}, {12, Loaf{{-2.5f, 2.0f, 1.5f}, 0.0f, 2.0f}}}},
        // A thousandth above the floor beside a loaf: the level rays run out of steps
        // and end with no sample where they stop, so the normal there shapes every
        // loaf of the ray.
        Pose{"skimming the floor past a loaf",
             20.0f,
             {4.5f, 0.301f, 5.5f},
             {10.5f, 0.301f, 5.5f},
             {{1, Loaf{{6.5f, 0.9f, 5.8f}, 0.0f, 2.0f}}}},
    };
}

TEST(PosedSceneFidelity, SamePictureAsTheReadableShader) {
    ManualClock clock;
    RandomGenerator generator{1};
    auto constructed = construct_demo(clock, generator);
    ASSERT_TRUE(constructed) << constructed.error().debug();
    BuiltDemo& built = constructed.value();
    Demo& demo = built.demo;
    const Program readable = load_reference_program(readable_path).value();
    RenderTarget target(width, height);
    const auto picture = [&](const Program& program) {
        glUseProgram(program.id());
        apply(program, Resolution{static_cast<float>(width), static_cast<float>(height)});
        render_scene(program, built.gpu.quad_vertex_array, demo.uniforms());
        return Image{width, height, target.read_rgb()};
    };
    for (const Pose& pose : poses()) {
        SCOPED_TRACE(pose.name);
        demo.demo_elapsed = duration_from_seconds(pose.seconds);
        demo.camera = pose.camera;
        demo.target = pose.target;
        demo.loaves = loaves_of(pose);
        const Image reference = picture(readable);
        expect_same_pictures({compare(reference, picture(built.gpu.program), pose.name)});
    }
}

} // namespace
} // namespace tovira::tools
