// The supersampled picture: blocks averaged in linear light and rounded to the nearest
// sRGB byte, checked against values worked out by hand, the frame's orientation, and the
// tables that make it the same bytes on every machine.
#include "capture/frame_encoding.h"
#include "capture/supersample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tovira::tools {
namespace {

// A frame of one block, every pixel grey at the given bytes, as GL would return it.
RawFrame grey_block(int factor, const std::vector<std::uint8_t>& greys) {
    RawFrame frame{0, factor, factor, std::vector<std::uint8_t>(greys.size() * 4, 255)};
    for (std::size_t i = 0; i < greys.size(); ++i) std::fill_n(&frame.rgba[4 * i], 3, greys[i]);
    return frame;
}

struct BlockCase {
    const char* name;
    int factor;
    std::vector<std::uint8_t> greys;
    std::uint8_t expected; // round(255 * sRGB(mean of the linear values)), worked out apart
};

class SupersampleBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(SupersampleBlock, IsTheLinearMeanRoundedInSrgb) {
    const Image image = supersampled_picture(grey_block(GetParam().factor, GetParam().greys), GetParam().factor);
    ASSERT_EQ(image.width, 1);
    ASSERT_EQ(image.height, 1);
    const std::uint8_t e = GetParam().expected;
    EXPECT_EQ(image.rgb, (std::vector<std::uint8_t>{e, e, e}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupersampleBlock,
    ::testing::Values(BlockCase{"black", 2, {0, 0, 0, 0}, 0},
                      BlockCase{"white", 2, {255, 255, 255, 255}, 255},
                      // The mean of the bytes would be 128: sRGB is not linear.
                      BlockCase{"half_white", 2, {0, 255, 0, 255}, 188},           // 187.52
                      BlockCase{"a_quarter_white", 2, {255, 0, 0, 0}, 137},        // 136.96
                      BlockCase{"three_quarters_white", 2, {255, 255, 0, 255}, 225}, // 224.61
                      BlockCase{"greys", 2, {128, 64, 32, 16}, 76},                 // 75.70
                      BlockCase{"dark_rounds_down", 2, {0, 1, 0, 0}, 0},            // 0.25
                      BlockCase{"halfway_rounds_up", 2, {0, 1, 1, 0}, 1},           // 0.5 exactly
                      BlockCase{"a_ninth_white", 3, {0, 0, 0, 0, 255, 0, 0, 0, 0}, 94},   // 93.67
                      BlockCase{"two_ninths_white", 3, {255, 0, 0, 0, 0, 0, 0, 0, 255}, 130}, // 129.73
                      BlockCase{"falling_greys", 3, {200, 100, 50, 25, 12, 6, 3, 1, 0}, 82},  // 81.68
                      BlockCase{"a_sixteenth_white", 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255}, 71}), // 70.71
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Every byte as a flat block of every size comes back as itself, in each channel apart.
TEST(SupersampleTest, FlatBlocksKeepTheirBytes) {
    for (int factor = 1; factor <= max_supersample; ++factor) {
        RawFrame frame{0, 256 * factor, factor, {}};
        Image expected{256, 1, {}};
        for (int row = 0; row < factor; ++row) {
            for (int i = 0; i < 256; ++i) {
                const auto r = static_cast<std::uint8_t>(i);
                const auto g = static_cast<std::uint8_t>(255 - i);
                const auto b = static_cast<std::uint8_t>(i ^ 0x5a);
                for (int dx = 0; dx < factor; ++dx) frame.rgba.insert(frame.rgba.end(), {r, g, b, 0});
                if (row == 0) expected.rgb.insert(expected.rgb.end(), {r, g, b});
            }
        }
        EXPECT_EQ(supersampled_picture(frame, factor).rgb, expected.rgb) << "factor " << factor;
    }
}

// Up to byte 10 sRGB is linear, so averages of dark bytes fall exactly on halves, as in
// the shadows of every frame: each one rounds up.
TEST(SupersampleTest, DarkHalvesRoundUp) {
    for (std::uint8_t a = 0; a <= 10; ++a) {
        for (std::uint8_t b = a + 1; b <= 10; b += 2) {
            const Image image = supersampled_picture(grey_block(2, {a, b, b, a}), 2);
            EXPECT_EQ(image.rgb[0], (a + b + 1) / 2) << "between " << int{a} << " and " << int{b};
        }
    }
}

// GL returns the bottom row first; the picture has the top row first, as top_down_rgb gives.
TEST(SupersampleTest, TopRowFirstWithoutAlpha) {
    // 4x4, factor 2: the bottom half red, the top half white on the left, blue on the right.
    const std::vector<std::uint8_t> red{255, 0, 0, 9}, white{255, 255, 255, 0}, blue{0, 0, 255, 255};
    RawFrame frame{0, 4, 4, {}};
    for (const auto* pixel : {&red, &red, &red, &red, &red, &red, &red, &red, &white, &white, &blue, &blue, &white,
                              &white, &blue, &blue}) {
        frame.rgba.insert(frame.rgba.end(), pixel->begin(), pixel->end());
    }
    const Image image = supersampled_picture(frame, 2);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.rgb, (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0}));

    RawFrame odd{0, 3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}};
    EXPECT_EQ(supersampled_picture(odd, 1).rgb, top_down_rgb(odd).rgb);
}

// The tables come from std::pow, which differs between C libraries in the last bits; the
// rounded units must not. Windows runs this too.
TEST(SupersampleTest, TablesAreTheSameUnitsEverywhere) {
    const LinearLight& light = linear_light();
    EXPECT_EQ(light.of_byte[0], 0u);
    EXPECT_EQ(light.of_byte[255], 16'868'352u);
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a over every value
    const auto mix = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((value >> shift) & 0xff)) * 1099511628211ull;
    };
    for (const std::uint32_t value : light.of_byte) mix(value);
    for (const std::uint32_t value : light.halfway_above) mix(value);
    EXPECT_EQ(hash, 9559889780525176883ull);
    for (std::size_t k = 0; k < light.halfway_above.size(); ++k) {
        EXPECT_LT(light.of_byte[k], light.halfway_above[k]);
        EXPECT_LT(light.halfway_above[k], light.of_byte[k + 1]);
    }
}

} // namespace
} // namespace tovira::tools
