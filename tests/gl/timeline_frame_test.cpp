// Whole frames through the demo's own update and render, as the screen would show them.
#include "common/offline_demo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tovira::tools {
namespace {

constexpr int fps = 10;

Image frame_at_seconds(double seconds) {
    OfflineDemo demo(96, 54, fps, 1);
    const auto frame = static_cast<std::int64_t>(seconds * fps);
    while (demo.frame() < frame) demo.step();
    demo.render();
    return demo.read();
}

const std::uint8_t* pixel(const Image& image, int x, int y) {
    return &image.rgb[3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x))];
}

TEST(TimelineFrame, BlackAtTheStartAndAtTheEnd) {
    for (const double seconds : {0.0, 105.0}) {
        const Image image = frame_at_seconds(seconds);
        EXPECT_EQ(*std::max_element(image.rgb.begin(), image.rgb.end()), 0) << "at " << seconds << " s";
    }
}

TEST(TimelineFrame, FirstShotShowsSkyAboveAndGridLinesBelow) {
    const Image image = frame_at_seconds(3.0);
    int bluish_top = 0;
    for (int x = 0; x < image.width; ++x) {
        const std::uint8_t* p = pixel(image, x, 0);
        bluish_top += p[2] > 100 && p[2] > 2 * p[0] && p[2] > 2 * p[1];
    }
    // A loaf may cross the top edge; the sky is most of it.
    EXPECT_GE(bluish_top, 3 * image.width / 4);
    int magenta_below = 0;
    for (int y = image.height / 2; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = pixel(image, x, y);
            magenta_below += p[0] > 80 && p[2] > 80 && p[1] < 40;
        }
    }
    EXPECT_GE(magenta_below, 8);
}

} // namespace
} // namespace tovira::tools
