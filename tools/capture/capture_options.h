// The command line of tovira-capture, checked before any work starts.
#pragma once

#include "common/shared_options.h"
#include "result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tovira::tools {

inline constexpr int max_fps = 1000;

enum class Progress { Auto, Always, Never };

struct CaptureOptions {
    int width = live_size.first;
    int height = live_size.second;
    int fps = default_fps;
    std::uint64_t seed = default_seed;
    // Frames [first_frame, end_frame) of the timeline; frame i is shown at i / fps seconds.
    // Without an end the capture runs to the demo's own end, its last frame included.
    std::int64_t first_frame = 0;
    std::optional<std::int64_t> end_frame;
    std::string png_folder;
    std::string y4m_path;
    bool null_output = false; // render and read back, write nothing
    int jobs = 0;             // encoder threads; 0 for one per hardware thread
    Progress progress = Progress::Auto;
    bool help = false;
    bool version = false;
};

Result<CaptureOptions, std::string> parse_capture_options(std::span<const std::string_view> arguments);

std::string capture_usage();

} // namespace tovira::tools
