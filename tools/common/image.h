// A picture read back from the GPU, as the tools store it.
#pragma once

#include <cstdint>
#include <vector>

namespace tovira::tools {

struct Image {
    int width;
    int height;
    std::vector<std::uint8_t> rgb; // top row first
};

} // namespace tovira::tools
