/*
 * Compares two pictures one RGB triple at a time, counting a pixel once however many of its
 * channels differ; results of several comparisons can be added together.
 */
#include "bench/picture_difference.h"

#include <algorithm>
#include <cstdlib>

namespace tovira::tools {

PictureDifference& PictureDifference::operator+=(const PictureDifference& other) {
    largest = std::max(largest, other.largest);
    differing_pixels += other.differing_pixels;
    return *this;
}

PictureDifference picture_difference(const Image& a, const Image& b) {
    PictureDifference difference;
    // Stops at the last whole triple that both buffers hold, so pixel + 2 is a valid index in
    // each; empty pictures give zeros.
    for (std::size_t pixel = 0; pixel + 2 < a.rgb.size() && pixel + 2 < b.rgb.size(); pixel += 3) {
        int largest = 0;
        for (std::size_t channel = pixel; channel < pixel + 3; ++channel) {
            largest = std::max(largest, std::abs(int{a.rgb[channel]} - int{b.rgb[channel]}));
        }
        difference.largest = std::max(difference.largest, largest);
        if (largest > 0) ++difference.differing_pixels;
    }
    return difference;
}

} // namespace tovira::tools
