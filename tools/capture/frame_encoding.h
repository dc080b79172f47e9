// A read-back frame turned into what the sinks write: the picture top row first, or one
// YUV4MPEG2 frame (png_encoding.h makes the PNG files). Pure functions, safe on any thread.
#pragma once

#include "capture/readback.h"
#include "common/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tovira::tools {

// RGB, top row first; the alpha GL returns is dropped.
Image top_down_rgb(const RawFrame& frame);

// The stream header and one frame of it: 4:4:4, BT.709 limited range.
std::string y4m_header(int width, int height, int fps);
std::vector<std::uint8_t> y4m_frame(const Image& image);

} // namespace tovira::tools
