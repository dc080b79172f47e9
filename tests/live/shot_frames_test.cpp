/*
 * Checks that six shots split the demo's frames without gap or overlap, and which shot, counted
 * from 1, holds a frame.
 */
#include "live/shot_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovira::live {
namespace {

TEST(ShotFrames, CoverTheDemoWithNoGapAtEitherRate) {
    const std::vector<ShotFrames> at60 = shot_frames(60);
    ASSERT_EQ(at60.size(), 6u);
    EXPECT_EQ(at60[1].first, 900);
    EXPECT_EQ(at60[0].last, 899);
    EXPECT_EQ(at60[4].first, 4500);
    // The last frame is inclusive: 105 s at 60 fps is frame 6300, which still belongs to shot 6.
    EXPECT_EQ(at60[5].last, 6300);
    // 7 fps: 15 s is frame 105; each shot begins where the one before ends.
    const std::vector<ShotFrames> at7 = shot_frames(7);
    for (std::size_t i = 1; i < at7.size(); ++i) EXPECT_EQ(at7[i].first, at7[i - 1].last + 1);
    EXPECT_EQ(at7[1].first, 105);
}

TEST(ShotFrames, TheShotHoldingAFrame) {
    const std::vector<ShotFrames> shots = shot_frames(60);
    EXPECT_EQ(shot_holding(shots, 0).shot, 1);
    EXPECT_EQ(shot_holding(shots, 899).shot, 1);
    EXPECT_EQ(shot_holding(shots, 900).shot, 2);
    EXPECT_EQ(shot_holding(shots, 6300).shot, 6);
    // A frame past the end counts as the last shot's.
    EXPECT_EQ(shot_holding(shots, 7000).shot, 6);
}

} // namespace
} // namespace tovira::live
