/*
 * Turns pixels read back from GL into bytes that a sink can write. top_down_rgb flips the rows and
 * drops the fourth channel, and y4m_frame converts such a picture to three full-size planes behind
 * a frame tag. y4m_header is for the start of the stream; a frame carries no size of its own, so
 * its picture must have the header's width and height.
 */
#include "capture/frame_encoding.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tovira::tools {
namespace {

// lround(clamp(value, 0, 255)) without the library call: for 0 <= value < 2^52 the
// fraction is exact, so halves round up exactly as lround rounds them.
std::uint8_t to_byte(double value) {
    const double clamped = std::clamp(value, 0.0, 255.0);
    const auto whole = static_cast<int>(clamped);
    // 254.6 splits into 254 and 0.6 and gives 255; the clamp stops there, as 255.0 has no fraction
    // to round up.
    return static_cast<std::uint8_t>(clamped - whole >= 0.5 ? whole + 1 : whole);
}

// byte / 255.0 for every byte: the same quotients, without a division per channel.
const std::array<double, 256>& unit_values() {
    static const std::array<double, 256> values = [] {
        std::array<double, 256> table{};
        for (int i = 0; i < 256; ++i) table[static_cast<std::size_t>(i)] = i / 255.0;
        return table;
    }();
    return values;
}

} // namespace

Image top_down_rgb(const RawFrame& frame) {
    const auto w = static_cast<std::size_t>(frame.width);
    const auto h = static_cast<std::size_t>(frame.height);
    Image image{frame.width, frame.height, std::vector<std::uint8_t>(w * h * 3)};
    for (std::size_t y = 0; y < h; ++y) {
        // Output row 0 comes from input row h - 1: with h = 2 the rows are read as 1, 0.
        const std::uint8_t* in = &frame.rgba[(h - 1 - y) * w * 4];
        std::uint8_t* out = &image.rgb[y * w * 3];
        for (std::size_t x = 0; x < w; ++x) std::memcpy(out + 3 * x, in + 4 * x, 3);
    }
    return image;
}

std::string y4m_header(int width, int height, int fps) {
    return "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F" + std::to_string(fps) +
           ":1 Ip A1:1 C444 XCOLORRANGE=LIMITED\n";
}

// Full-range RGB to limited-range BT.709 Y'CbCr, one plane after another.
std::vector<std::uint8_t> y4m_frame(const Image& image) {
    static constexpr char tag[] = "FRAME\n";
    constexpr std::size_t tag_size = sizeof tag - 1;
    const std::size_t n = image.rgb.size() / 3;
    std::vector<std::uint8_t> out(tag_size + n * 3);
    std::memcpy(out.data(), tag, tag_size);
    std::uint8_t* planes = out.data() + tag_size;
    const std::array<double, 256>& unit = unit_values();
    for (std::size_t i = 0; i < n; ++i) {
        const double r = unit[image.rgb[3 * i]];
        const double g = unit[image.rgb[3 * i + 1]];
        const double b = unit[image.rgb[3 * i + 2]];
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
        planes[i] = to_byte(16.0 + 219.0 * y);
        // The divisors are 2 * (1 - 0.0722) and 2 * (1 - 0.2126), which hold both differences
        // within -0.5..0.5 and the bytes within 16..240. Pure blue has y = 0.0722, so it gives 128
        // + 224 * 0.5 = 240.
        planes[n + i] = to_byte(128.0 + 224.0 * (b - y) / 1.8556);
        planes[2 * n + i] = to_byte(128.0 + 224.0 * (r - y) / 1.5748);
    }
    return out;
}

} // namespace tovira::tools
