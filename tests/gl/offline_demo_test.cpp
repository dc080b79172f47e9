// The offline run puts every frame where a perfect live run would: shot boundaries on
// the exact frame, and the end of the demo on the shot table's final frame.
#include "common/offline_demo.h"
#include "shots.h"

#include <gtest/gtest.h>

namespace tovira::tools {
namespace {

void step_to(OfflineDemo& demo, std::int64_t frame) {
    while (demo.frame() < frame) demo.step();
}

TEST(OfflineDemoTest, ShotBoundaryFallsOnItsExactFrame) {
    OfflineDemo demo(4, 4, 60, 1);
    step_to(demo, 899);
    EXPECT_EQ(demo.demo().shot_counter, 1u);
    EXPECT_FLOAT_EQ(demo.demo().camera.z, (14.983334f / 15.0f) * -20.0f);
    step_to(demo, 900); // 15 s: shot 2 at its own t = 0
    EXPECT_EQ(demo.demo().shot_counter, 2u);
    EXPECT_EQ(demo.demo().camera.x, 0.0f);
    EXPECT_EQ(demo.demo().camera.y, 1.5f);
    EXPECT_EQ(demo.demo().camera.z, -2.0f);
    EXPECT_FLOAT_EQ(as_seconds(demo.demo().demo_elapsed), 15.0f);
}

TEST(OfflineDemoTest, EndsOnTheSequencesFinalFrame) {
    constexpr int fps = 30;
    OfflineDemo demo(4, 4, fps, 1);
    const std::int64_t last = final_frame(fps);
    step_to(demo, last - 1);
    EXPECT_FALSE(demo.demo().finished);
    step_to(demo, last);
    EXPECT_TRUE(demo.demo().finished);
    EXPECT_EQ(demo.frame_seconds(last), sequence_end_seconds());
}

} // namespace
} // namespace tovira::tools
