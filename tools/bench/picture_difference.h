// How far apart two pictures of one size are: the largest difference of any channel and
// how many pixels differ at all.
#pragma once

#include "common/image.h"

#include <cstdint>

namespace tovira::tools {

struct PictureDifference {
    int largest = 0; // of any red, green or blue byte, 0 to 255
    std::int64_t differing_pixels = 0;

    // Both pictures' differences together: the larger largest, the pixels summed.
    PictureDifference& operator+=(const PictureDifference& other);
    bool operator==(const PictureDifference&) const = default;
};

// `a` and `b` have the same size.
PictureDifference picture_difference(const Image& a, const Image& b);

} // namespace tovira::tools
