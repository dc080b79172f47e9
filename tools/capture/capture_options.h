// The command line of tovira-capture, checked before any work starts.
#pragma once

#include "capture/png_encoding.h"
#include "common/shared_options.h"
#include "result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tovira::tools {

// Auto: the line when standard error is a terminal. Lines: "frame N/TOTAL" on a line of
// its own per frame written, for a program that reads it.
enum class Progress { Auto, Always, Never, Lines };

struct CaptureOptions {
    int width = live_size.first;
    int height = live_size.second;
    int fps = default_fps;
    std::uint64_t seed = default_seed;
    std::string shaders_folder; // the scene's shaders; empty for the built-in texts
    // Frames [first_frame, end_frame) of the timeline; frame i is shown at i / fps seconds.
    // Without an end given, the range runs to the demo's own end, its last frame included.
    std::int64_t first_frame = 0;
    std::int64_t end_frame = 0;
    std::string png_folder;
    PngCompression png_compression = PngCompression::Fast;
    std::string y4m_path;
    bool null_output = false; // render and read back, write nothing
    bool print_range = false; // say the frame range, render nothing
    bool print_work_key = false; // say the farm's key for these frames, render nothing
    int jobs = 0;             // encoder threads; 0 for one per hardware thread
    int supersample = 1;      // frames rendered at this many times the width and height
    Progress progress = Progress::Auto;
    bool help = false;
    bool version = false;
};

Result<CaptureOptions, std::string> parse_capture_options(std::span<const std::string_view> arguments);

std::string capture_usage();

// What --print-range prints: the first frame and the end, "0 6301\n".
std::string range_text(const CaptureOptions& options);

// Why the frames these options render cannot be drawn where the largest side is
// `largest` (`whose`: "GL's" or "this GL's"), if they cannot.
std::optional<std::string> frame_size_refusal(const CaptureOptions& options, int largest, std::string_view whose);

} // namespace tovira::tools
