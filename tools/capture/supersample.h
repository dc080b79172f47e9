// A frame rendered at N times the width and height, filtered down to the picture: each
// N x N block averaged in linear light. Pure, safe on any thread.
#pragma once

#include "capture/readback.h"
#include "common/image.h"

#include <array>
#include <cstdint>

namespace tovira::tools {

inline constexpr int max_supersample = 4;

// The picture of a frame read back at `factor` times its size, top row first. Each
// channel of a block is decoded from sRGB (IEC 61966-2-1) to linear light, averaged, and
// given the byte whose sRGB value lies nearest the average's, halves rounding up. The
// arithmetic is in whole units of about 2^-24 of full scale, so it gives the same bytes on
// every machine; a factor of 1 copies the frame as top_down_rgb does.
Image supersampled_picture(const RawFrame& frame, int factor);

// The tables the filter works with, in those units: each byte's linear value, and the
// linear value halfway in sRGB between byte k and byte k + 1.
struct LinearLight {
    std::array<std::uint32_t, 256> of_byte;
    std::array<std::uint32_t, 255> halfway_above;
};
const LinearLight& linear_light();

} // namespace tovira::tools
