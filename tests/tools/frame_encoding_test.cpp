// What a read-back frame becomes: the picture the right way up, and the planes of the
// arithmetic the first captures used (frame_sink_test checks their BT.709 values).
#include "capture/frame_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tovira::tools {
namespace {

// Two pixels wide, two high, as GL returns them: the bottom row first, with alpha.
RawFrame two_by_two() {
    return RawFrame{0, 2, 2, {10, 11, 12, 255, 20, 21, 22, 255, /* top: */ 30, 31, 32, 0, 40, 41, 42, 7}};
}

TEST(FrameEncodingTest, TopRowFirstWithoutAlpha) {
    const Image image = top_down_rgb(two_by_two());
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.rgb, (std::vector<std::uint8_t>{30, 31, 32, 40, 41, 42, 10, 11, 12, 20, 21, 22}));
}

// The conversion as the first captures wrote it, in plain double arithmetic: the planes
// must stay these bytes, or old and new chunks would not join.
std::uint8_t reference_byte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

TEST(FrameEncodingTest, Y4mPlanesAreTheReferenceArithmeticsBytes) {
    Image image{0, 1, {}};
    for (int r = 0; r < 256; r += 3) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 1 + (r + g) % 4) {
                image.rgb.insert(image.rgb.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                   static_cast<std::uint8_t>(b)});
            }
        }
    }
    const std::size_t n = image.rgb.size() / 3;
    image.width = static_cast<int>(n);
    const std::vector<std::uint8_t> frame = y4m_frame(image);
    ASSERT_EQ(frame.size(), 6 + 3 * n);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = image.rgb[3 * i] / 255.0;
        const double g = image.rgb[3 * i + 1] / 255.0;
        const double b = image.rgb[3 * i + 2] / 255.0;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        wrong += frame[6 + i] != reference_byte(16.0 + 219.0 * y);
        wrong += frame[6 + n + i] != reference_byte(128.0 + 224.0 * (b - y) / 1.8556);
        wrong += frame[6 + 2 * n + i] != reference_byte(128.0 + 224.0 * (r - y) / 1.5748);
    }
    EXPECT_EQ(wrong, 0u) << "of " << n << " pixels";
}

TEST(FrameEncodingTest, Y4mHeaderNamesSizeRateAndRange) {
    EXPECT_EQ(y4m_header(64, 36, 25), "YUV4MPEG2 W64 H36 F25:1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n");
}

} // namespace
} // namespace tovira::tools
