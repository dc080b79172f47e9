// The bench's comparison of two pictures: the largest channel difference, and pixels
// counted once however many of their channels differ.
#include "bench/picture_difference.h"

#include <gtest/gtest.h>

namespace tovira::tools {
namespace {

// Compares small pictures whose differences are known, then adds such results up as a caller does
// over several frames. Each case changes a few bytes of one base picture, and the first and last
// pixels are covered so that a loop that starts late or stops early is caught.
TEST(PictureDifferenceTest, LargestChannelAndDifferingPixels) {
    const Image a{4, 1, {10, 20, 30, /**/ 0, 0, 0, /**/ 255, 255, 255, /**/ 7, 7, 7}};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> b;
        PictureDifference expected;
    };
    const Case cases[] = {
        {"the same picture", a.rgb, {0, 0}},
        {"the first pixel's red, down", {9, 20, 30, 0, 0, 0, 255, 255, 255, 7, 7, 7}, {1, 1}},
        {"the last pixel's blue, up", {10, 20, 30, 0, 0, 0, 255, 255, 255, 7, 7, 8}, {1, 1}},
        {"one pixel in all three channels", {10, 20, 30, 200, 1, 3, 255, 255, 255, 7, 7, 7}, {200, 1}},
        {"a full swing and a small one", {10, 20, 30, 0, 0, 0, 0, 255, 250, 7, 6, 7}, {255, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture_difference(a, Image{4, 1, c.b}), c.expected) << c.what;
        // Swapped, a rise becomes a fall: 255 to 0 must count 255 both ways, which unsigned bytes
        // would not give if simply subtracted.
        EXPECT_EQ(picture_difference(Image{4, 1, c.b}, a), c.expected) << c.what << ", the other way round";
    }
}

TEST(PictureDifferenceTest, AddingKeepsTheLargestAndSumsThePixels) {
    PictureDifference total{3, 10};
    total += PictureDifference{1, 5};
    EXPECT_EQ(total, (PictureDifference{3, 15}));
    // Zero pixels still raise the maximum: the two figures are combined independently.
    total += PictureDifference{9, 0};
    EXPECT_EQ(total, (PictureDifference{9, 15}));
}

} // namespace
} // namespace tovira::tools
