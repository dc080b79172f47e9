// The PNG files: Small is the file the first captures wrote (libpng's simplified writer at
// its defaults), Fast is another file of the same pixels.
#include "capture/png_encoding.h"

#include <png.h>

#include <gtest/gtest.h>

namespace tovira::tools {
namespace {

// A smooth gradient with a few sharp edges and some noise, as frames have: every
// filter and deflate setting gives it a different stream.
Image picture(int width, int height) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int noise = (x * 7919 + y * 104729) % 13;
            const bool edge = (x / 9 + y / 5) % 2 == 0;
            image.rgb.push_back(static_cast<std::uint8_t>(40 + y + noise));
            image.rgb.push_back(static_cast<std::uint8_t>(edge ? 200 : 90 + x % 50));
            image.rgb.push_back(static_cast<std::uint8_t>((x * 3 + y) % 256));
        }
    }
    return image;
}

// The file the simplified writer makes, asking for the size first as it allows.
std::vector<std::uint8_t> simplified_writers_file(const Image& image) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = static_cast<png_uint_32>(image.width);
    description.height = static_cast<png_uint_32>(image.height);
    description.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&description, nullptr, &size, 0, image.rgb.data(), 0, nullptr));
    std::vector<std::uint8_t> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&description, file.data(), &size, 0, image.rgb.data(), 0, nullptr));
    file.resize(size);
    return file;
}

std::vector<std::uint8_t> decoded(const std::vector<std::uint8_t>& file) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&description, file.data(), file.size()));
    description.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(description));
    EXPECT_TRUE(png_image_finish_read(&description, nullptr, pixels.data(), 0, nullptr));
    return pixels;
}

struct Size {
    int width;
    int height;
};

class PngEncoding : public ::testing::TestWithParam<Size> {};

TEST_P(PngEncoding, SmallIsTheFileOfTheFirstCaptures) {
    const Image image = picture(GetParam().width, GetParam().height);
    auto small = encode_png(image, PngCompression::Small);
    ASSERT_TRUE(small) << small.error();
    EXPECT_EQ(small.value(), simplified_writers_file(image));
}

TEST_P(PngEncoding, FastAndSmallHoldTheSamePixels) {
    const Image image = picture(GetParam().width, GetParam().height);
    auto fast = encode_png(image, PngCompression::Fast);
    auto small = encode_png(image, PngCompression::Small);
    ASSERT_TRUE(fast) << fast.error();
    ASSERT_TRUE(small) << small.error();
    EXPECT_NE(fast.value(), small.value());
    EXPECT_EQ(decoded(fast.value()), image.rgb);
    EXPECT_EQ(decoded(small.value()), image.rgb);
}

// libpng's own errors come back as the reason, with nothing left allocated.
TEST(PngEncodingTest, AnErrorInLibpngIsTheReason) {
    for (const PngCompression compression : {PngCompression::Fast, PngCompression::Small}) {
        auto encoded = encode_png(Image{0, 0, {}}, compression);
        ASSERT_FALSE(encoded);
        EXPECT_EQ(encoded.error(), "cannot encode PNG: Invalid IHDR data");
    }
}

// One pixel, an odd width, and a picture of several IDAT chunks (libpng cuts them at 8 KB).
INSTANTIATE_TEST_SUITE_P(Sizes, PngEncoding, ::testing::Values(Size{1, 1}, Size{37, 5}, Size{320, 180}),
                         [](const auto& size) {
                             return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

} // namespace
} // namespace tovira::tools
