// The camera paths away from t = 0, where a wrong constant or operand order shows, and
// where the shots fall on a perfect run's timeline and its frames.
#include "shots.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tovira {
namespace {

// Compares the camera and target paths with known points late in each shot, then checks how the
// shots are laid out in seconds and in frames. Paths are plain functions of the current point and
// the shot's own time, so they are called directly with no demo or clock. The layout tests work on
// a perfect run, where each shot starts exactly when the one before it ends.
struct PathCase {
    const char* name;
    PathFn path;
    float t;
    Vec3 expected;
};

class PathAtTime : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathAtTime, GivesThePoint) {
    // The current point is one that no moving path should return, so only hold may give the nines
    // back.
    const Vec3 point = GetParam().path(Vec3{9.0f, 9.0f, 9.0f}, GetParam().t);
    // The tolerance leaves room for rounding: floats near 30 are already about 0.000002 apart.
    EXPECT_NEAR(point.x, GetParam().expected.x, 1e-5);
    EXPECT_NEAR(point.y, GetParam().expected.y, 1e-5);
    EXPECT_NEAR(point.z, GetParam().expected.z, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathAtTime,
    ::testing::Values(
        PathCase{"hold_keeps_current", hold, 4.0f, {9.0f, 9.0f, 9.0f}},
        PathCase{"shot1_camera_end", shot1_camera, 15.0f, {3.0f, 1.1f, -20.0f}},
        PathCase{"shot2_camera_end", shot2_camera, 15.0f, {0.0f, 3.0f, -0.5f}},
        PathCase{"shot2_target_end", shot2_target, 15.0f, {0.0f, 0.0f, -5.0f}},
        PathCase{"shot3_camera_end", shot3_camera, 15.0f, {0.0f, 1.5f, -1.5f}},
        PathCase{"shot3_target_end", shot3_target, 15.0f, {0.0f, 0.0f, -16.0f}},
        // Just short of z = 30 on the z axis, looking just above the origin.
        PathCase{"shot4_camera_end", shot4_camera, 30.0f, {-1.4147440f, 2.0f, 29.924849f}},
        PathCase{"shot4_target_end", shot4_target, 30.0f, {0.0f, 0.28224002f, 0.0f}},
        PathCase{"shot5_camera_end", shot5_camera, 10.0f, {5.2057446f, 2.0f, -8.7758256f}},
        PathCase{"shot5_target_end", shot5_target, 10.0f, {0.0f, 2.0f, -100.0f}},
        PathCase{"shot6_camera_end", shot6_camera, 20.0f, {3.0f, 2.9f, 0.0f}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Each start is the sum of the lengths before it, for example 15 + 15 + 15 = 45 for shot 4. Whole
// seconds are exact in a double, so equality is fair.
TEST(ShotSpans, FollowTheTableBackToBackToTheEndAt105Seconds) {
    const std::vector<std::pair<double, double>> expected{{0, 15}, {15, 15}, {30, 15}, {45, 30}, {75, 10}, {85, 20}};
    const auto spans = shot_spans();
    ASSERT_EQ(spans.size(), expected.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(spans[i].shot, static_cast<int>(i + 1));
        EXPECT_EQ(spans[i].start, expected[i].first) << "shot " << i + 1;
        EXPECT_EQ(spans[i].length, expected[i].second) << "shot " << i + 1;
    }
    EXPECT_EQ(sequence_end_seconds(), 105.0);
}

TEST(ShotSpans, ShotAtATimeChangesOnTheBoundary) {
    // A boundary belongs to the shot that begins there, so 15.0 is shot 2. From the end onward the
    // answer stays at shot 6.
    const std::vector<std::pair<double, int>> cases{{0.0, 1},  {14.999, 1}, {15.0, 2}, {44.9, 3}, {45.0, 4},
                                                    {84.99, 5}, {85.0, 6},   {105.0, 6}, {500.0, 6}};
    for (const auto& [seconds, shot] : cases) EXPECT_EQ(shot_at(seconds), shot) << seconds << " s";
}

struct FrameCase {
    double seconds;
    int fps;
    std::int64_t frame;
};

TEST(TimelineFrames, FirstFrameAtOrAfterATime) {
    // A time between frames rounds up: 1.001 s at 10 fps is 10.01 and gives frame 11. The double
    // for 0.1 lies slightly above a tenth, yet at 30 fps it must give frame 3 and not 4.
    const std::vector<FrameCase> cases{{0.0, 60, 0},  {10.0, 60, 600}, {0.1, 30, 3},  {0.2, 30, 6},
                                       {0.01, 60, 1}, {1.001, 10, 11}, {105.0, 60, 6300}};
    for (const FrameCase& c : cases) EXPECT_EQ(first_frame_at(c.seconds, c.fps), c.frame) << c.seconds << " s at " << c.fps;
}

TEST(TimelineFrames, FinalFrameIsTheOneAtTheEnd) {
    // Frames count from 0 and the last one sits on the end itself: 105 * 60 = 6300, which makes
    // 6301 frames in all.
    EXPECT_EQ(final_frame(60), 6300);
    EXPECT_EQ(final_frame(24), 2520);
    EXPECT_EQ(final_frame(1), 105);
    EXPECT_EQ(final_frame(1000), 105000);
}

} // namespace
} // namespace tovira
