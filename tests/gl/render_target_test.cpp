// Two live render targets: neither can take the other's draws or leave it unbound; the
// largest side a target can have.
#include "common/offline_demo.h"
#include "common/render_target.h"
#include "gl/gl_extensions.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tovira::tools {
namespace {

void clear_to(const RenderTarget& target, float r, float g, float b) {
    target.bind();
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<std::uint8_t> filled(const RenderTarget& target, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < target.width() * target.height(); ++i) rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

TEST(RenderTargetTest, EachKeepsItsOwnPictureWhileAnotherIsMadeAndDropped) {
    RenderTarget first(3, 2);
    clear_to(first, 1, 0, 0);
    std::optional<RenderTarget> second;
    second.emplace(2, 2);
    clear_to(*second, 0, 1, 0);
    EXPECT_EQ(first.read_rgb(), filled(first, 255, 0, 0));
    EXPECT_EQ(second->read_rgb(), filled(*second, 0, 255, 0));

    second.reset();
    clear_to(first, 0, 0, 1);
    EXPECT_EQ(first.read_rgb(), filled(first, 0, 0, 255));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_NE(bound, 0) << "drawing went to the window's framebuffer";
}

TEST(RenderTargetTest, OfflineDemoDrawsIntoItsOwnTargetAfterAnotherCameAndWent) {
    OfflineDemo demo(8, 4, 10, 1);
    for (int i = 0; i < 31; ++i) demo.step(); // in shot 1, with the sky in view
    demo.render();
    const Image alone = demo.read();
    {
        RenderTarget other(2, 2);
        clear_to(other, 0, 1, 0);
    }
    demo.render();
    EXPECT_EQ(demo.read().rgb, alone.rgb);
    {
        RenderTarget other(2, 2);
        demo.render();
        clear_to(other, 0, 1, 0);
        EXPECT_EQ(demo.read().rgb, alone.rgb);
    }
}

// The capture refuses frames past this side; one of it, a row high, is still a complete target.
TEST(RenderTargetTest, LargestSideIsOneATargetCanHave) {
    const int largest = largest_target_side();
    EXPECT_GE(largest, 1024); // the least OpenGL 3.3 allows
    RenderTarget row(largest, 1);
    clear_to(row, 0, 0, 1);
    EXPECT_EQ(row.read_rgb(), filled(row, 0, 0, 255));
}

} // namespace
} // namespace tovira::tools
