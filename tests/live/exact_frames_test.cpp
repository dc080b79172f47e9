// Seeks in any order land on the capture's frames, and the kept frame spares replays.
#include "capture_frames.h"
#include "live/exact_frames.h"
#include "shots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovira::live {
namespace {

struct SeekCase {
    int fps;
    std::uint64_t seed;
};

class ExactFrameSeeks : public ::testing::TestWithParam<SeekCase> {};

TEST_P(ExactFrameSeeks, LandOnTheCapturesFrames) {
    const auto [fps, seed] = GetParam();
    const auto& capture = test::capture_frames(fps, seed);
    const std::int64_t last = final_frame(fps);
    // One object serves the whole list, so each seek starts from the state the one before left. At
    // 60 fps, fps * 15 is frame 900, where a shot starts, and 899 is the last frame of the shot
    // before it.
    ExactFrames frames(fps, seed);
    // Forward, back across shot boundaries, to the end and back to the start.
    for (const std::int64_t frame : {std::int64_t{5}, last / 2, last / 2 - 1, last, std::int64_t{0}, last - 1,
                                     std::int64_t{1}, std::int64_t{fps * 15}, std::int64_t{fps * 15 - 1}}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_EQ(test::frame_bits(frames.at(frame)), capture[static_cast<std::size_t>(frame)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactFrameSeeks, ::testing::Values(SeekCase{60, 1}, SeekCase{60, 4}, SeekCase{24, 7}),
                         [](const auto& param_info) {
                             // Gives names such as "24FpsSeed7", so a failing case shows its
                             // numbers.
                             return std::to_string(param_info.param.fps) + "FpsSeed" + std::to_string(param_info.param.seed);
                         });

TEST(ExactFrames, StepsOnForwardAndReplaysOnlyBackward) {
    ExactFrames frames(60, 1);
    frames.at(100);
    // Frame 0 takes an update of its own, so frame 100 costs 101.
    EXPECT_EQ(frames.updates_run(), 101);
    frames.at(100);
    frames.at(160);
    // Asking for frame 100 again runs nothing, and 160 adds only the 60 updates between.
    EXPECT_EQ(frames.updates_run(), 161);
    frames.at(159);
    // One frame back starts over from the beginning: frames 0 to 159 are 160 updates.
    EXPECT_EQ(frames.updates_run(), 161 + 160);
}

TEST(ExactFrames, HoldsFramesOutsideTheDemoToItsEnds) {
    const auto& capture = test::capture_frames(60, 1);
    ExactFrames frames(60, 1);
    // -3 is held to frame 0, and in the next check 6310 to 6300.
    EXPECT_EQ(test::frame_bits(frames.at(-3)), capture.front());
    EXPECT_EQ(test::frame_bits(frames.at(final_frame(60) + 10)), capture.back());
}

} // namespace
} // namespace tovira::live
