/*
 * Checks that the scale steps through divisors 1, 2 and 4 and back to 1, and that the drawn size
 * rounds up.
 */
#include "live/resolution_scale.h"

#include <gtest/gtest.h>

namespace tovira::live {
namespace {

TEST(ResolutionScale, CyclesThroughAHalfAndAQuarter) {
    ResolutionScale scale;
    const PixelSize window{160, 90};
    EXPECT_EQ(scale.drawn_size(window), (PixelSize{160, 90}));
    scale.cycle();
    EXPECT_EQ(scale.drawn_size(window), (PixelSize{80, 45}));
    scale.cycle();
    // 22.5 rows round up: the picture covers the window when scaled back.
    EXPECT_EQ(scale.drawn_size(window), (PixelSize{40, 23}));
    scale.cycle();
    EXPECT_EQ(scale.divisor(), 1);
}

TEST(ResolutionScale, NoSideBecomesZero) {
    ResolutionScale scale;
    scale.cycle();
    scale.cycle();
    // At a quarter, 1 and 3 pixels round up to 1; only a side already zero stays zero.
    EXPECT_EQ(scale.drawn_size({1, 3}), (PixelSize{1, 1}));
    EXPECT_EQ(scale.drawn_size({0, 0}), (PixelSize{0, 0}));
}

} // namespace
} // namespace tovira::live
