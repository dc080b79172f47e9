// The command line of tovira-live.
#pragma once

#include "common/shared_options.h"
#include "result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tovira::live {

// The window's first size when --size is not given.
inline constexpr tools::ImageSize default_window_size{1280, 720};

struct LiveOptions {
    std::string folder = "."; // holds src/shaders/vertex.glsl and fragment.glsl
    std::optional<tools::ImageSize> size; // the drawing size, exactly, when given
    std::uint64_t seed = tools::default_seed;
    int fps = tools::default_fps; // the transport's frames: frame i is the picture at i / fps seconds
    bool help = false;
    bool version = false;
};

Result<LiveOptions, std::string> parse_live_options(std::span<const std::string_view> arguments);

std::string live_usage();

} // namespace tovira::live
