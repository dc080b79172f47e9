// The frame intervals the HUD shows: the last ones kept, and their median.
#include "live/frame_times.h"

#include <gtest/gtest.h>

namespace tovira::live {
namespace {

TEST(FrameTimes, TheMedianOfTheLastOnesKept) {
    FrameTimes times;
    EXPECT_EQ(times.median(), 0.0f);
    for (int i = 0; i < 3; ++i) times.add(static_cast<float>(10 - i));
    EXPECT_EQ(times.median(), 9.0f);
    for (std::size_t i = 0; i < FrameTimes::kept; ++i) times.add(i % 2 == 0 ? 1.0f : 3.0f);
    EXPECT_EQ(times.count(), FrameTimes::kept);
    EXPECT_EQ(times.median(), 3.0f);
    times.add(50.0f);
    EXPECT_EQ(times.oldest_first()[FrameTimes::kept - 1], 50.0f);
    EXPECT_EQ(times.oldest_first()[0], 3.0f);
}

} // namespace
} // namespace tovira::live
