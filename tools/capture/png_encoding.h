// A picture as one PNG file (8-bit RGB, tagged sRGB), compressed for speed or for size.
// Pure, safe on any thread.
#pragma once

#include "common/image.h"
#include "result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tovira::tools {

enum class PngCompression {
    Fast,  // the Sub filter and run-length deflate: quick enough to keep up with the renderer
    Small, // adaptive filters and deflate level 6, libpng's defaults
};

Result<std::vector<std::uint8_t>, std::string> encode_png(const Image& image, PngCompression compression);

} // namespace tovira::tools
