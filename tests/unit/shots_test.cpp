// The camera paths away from t = 0, where a wrong constant or operand order shows.
#include "shots.h"

#include <gtest/gtest.h>

#include <string>

namespace tovira {
namespace {

struct PathCase {
    const char* name;
    PathFn path;
    float t;
    Vec3 expected;
};

class PathAtTime : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathAtTime, GivesThePoint) {
    const Vec3 point = GetParam().path(Vec3{9.0f, 9.0f, 9.0f}, GetParam().t);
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
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tovira
