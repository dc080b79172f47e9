// The asynchronous readback hands back every frame, in order, with the pixels a plain
// synchronous read gives.
#include "capture/frame_encoding.h"
#include "capture/readback.h"
#include "common/offline_demo.h"

#include <gtest/gtest.h>

#include <map>

namespace tovira::tools {
namespace {

TEST(ReadbackTest, FramesComeBackInOrderAsASynchronousReadSeesThem) {
    // An odd width, so rows are not a multiple of four bytes in RGB.
    OfflineDemo demo(17, 9, 10, 3);
    Readback readback(17, 9);
    std::map<std::int64_t, Image> expected;
    std::vector<std::int64_t> order;
    const auto check = [&](const RawFrame& frame) {
        order.push_back(frame.index);
        EXPECT_EQ(top_down_rgb(frame).rgb, expected.at(frame.index).rgb) << "frame " << frame.index;
    };
    while (demo.frame() < 152) { // across the cut to shot 2 at 15 s
        demo.step();
        if (demo.frame() < 147) continue;
        demo.render();
        expected.emplace(demo.frame(), demo.read());
        if (auto frame = readback.start(demo.frame())) check(*frame);
    }
    while (auto frame = readback.finish_oldest()) check(*frame);
    EXPECT_EQ(order, (std::vector<std::int64_t>{147, 148, 149, 150, 151, 152}));
    EXPECT_NE(expected.at(149).rgb, expected.at(150).rgb);
}

} // namespace
} // namespace tovira::tools
