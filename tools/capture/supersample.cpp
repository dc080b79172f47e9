#include "capture/supersample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tovira::tools {
namespace {

// 255 * 12.92 * 5120: the dark bytes, which sRGB keeps linear, and the halves between
// them are then whole units, so that an average of dark bytes that falls on a half meets
// it exactly and rounds up. Sums of 16 still fit in 32 bits.
constexpr double units_per_full_scale = 16'868'352;

double srgb_to_linear(double encoded) {
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

// Every value lies at least 2e-4 of a unit from a half, while two libraries' pow differ
// by some 1e-8 of a unit at most: the rounded units are the same everywhere.
std::uint32_t units(double linear) { return static_cast<std::uint32_t>(std::lround(linear * units_per_full_scale)); }

} // namespace

const LinearLight& linear_light() {
    static const LinearLight tables = [] {
        LinearLight made{};
        for (int i = 0; i < 256; ++i) made.of_byte[static_cast<std::size_t>(i)] = units(srgb_to_linear(i / 255.0));
        for (int k = 0; k < 255; ++k) {
            made.halfway_above[static_cast<std::size_t>(k)] = units(srgb_to_linear((k + 0.5) / 255.0));
        }
        return made;
    }();
    return tables;
}

Image supersampled_picture(const RawFrame& frame, int factor) {
    const auto n = static_cast<std::size_t>(factor);
    const std::size_t in_width = static_cast<std::size_t>(frame.width);
    const std::size_t width = in_width / n;
    const std::size_t height = static_cast<std::size_t>(frame.height) / n;
    const LinearLight& light = linear_light();
    // A block's sum against each halfway value times the block's size: no division.
    std::array<std::uint32_t, 255> sum_above{};
    for (std::size_t k = 0; k < sum_above.size(); ++k) {
        sum_above[k] = light.halfway_above[k] * static_cast<std::uint32_t>(n * n);
    }
    Image image{static_cast<int>(width), static_cast<int>(height), std::vector<std::uint8_t>(width * height * 3)};
    std::vector<std::uint32_t> sums(width * 3);
    for (std::size_t y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        // GL reads the bottom row first.
        for (std::size_t row = (height - 1 - y) * n; row < (height - y) * n; ++row) {
            const std::uint8_t* in = &frame.rgba[row * in_width * 4];
            for (std::size_t x = 0; x < width; ++x) {
                for (std::size_t dx = 0; dx < n; ++dx, in += 4) {
                    for (std::size_t c = 0; c < 3; ++c) sums[x * 3 + c] += light.of_byte[in[c]];
                }
            }
        }
        std::uint8_t* out = &image.rgb[y * width * 3];
        for (std::size_t i = 0; i < sums.size(); ++i) {
            // The byte is the count of halfway values at or below the average.
            const auto above = std::upper_bound(sum_above.begin(), sum_above.end(), sums[i]);
            out[i] = static_cast<std::uint8_t>(above - sum_above.begin());
        }
    }
    return image;
}

} // namespace tovira::tools
