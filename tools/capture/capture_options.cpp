#include "capture/capture_options.h"

#include "common/option_table.h"
#include "common/status.h"
#include "shots.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace tovira::tools {
namespace {

std::optional<double> seconds(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// At least 1. A count too large for the type reads as the largest, so that it is
// refused for running past the end, which is the real reason.
std::optional<std::int64_t> frame_count(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range && !text.starts_with('-')) return std::numeric_limits<std::int64_t>::max();
    if (error != std::errc{} || value < 1) return std::nullopt;
    return value;
}

std::string seconds_text(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

struct Given {
    CaptureOptions options;
    std::optional<double> from;
    std::optional<double> to;
    std::optional<std::int64_t> frames;
    std::string frames_text;
    std::optional<std::int64_t> from_frame;
    std::optional<std::int64_t> to_frame;
    bool progress = false;
    bool quiet = false;
};

std::vector<Option> capture_table(Given& given) {
    CaptureOptions& options = given.options;
    const std::string end = seconds_text(sequence_end_seconds());
    const auto time_into = [limit = sequence_end_seconds()](std::optional<double>& slot) {
        return [&slot, limit](std::string_view value) {
            const auto time = seconds(value);
            if (!time || *time < 0 || *time > limit) return false;
            slot = time;
            return true;
        };
    };
    const auto frame_into = [](std::optional<std::int64_t>& slot) {
        return [&slot](std::string_view value) {
            slot = whole_number<std::int64_t>(value);
            return slot.has_value() && *slot >= 0;
        };
    };
    return {
        {"--png", "FOLDER", "numbered PNG frames (frame_000000.png, ...) into FOLDER", "a folder name",
         [&](std::string_view value) {
             if (value.empty() || value == "-") return false;
             options.png_folder = value;
             return true;
         }},
        {"--y4m", "FILE", "one YUV4MPEG2 stream into FILE, or - for standard output", "a file name or -",
         [&](std::string_view value) {
             options.y4m_path = value;
             return !value.empty();
         }},
        {"--null", "", "render and read back every frame, write nothing: the speed without output", "",
         [&](std::string_view) {
             options.null_output = true;
             return true;
         }},
        {"--jobs", "N", "encoder threads (default: one per hardware thread)", "a whole number from 1 to 1024",
         [&](std::string_view value) {
             const auto jobs = whole_number<int>(value);
             if (!jobs || *jobs < 1 || *jobs > 1024) return false;
             options.jobs = *jobs;
             return true;
         }},
        {"--size", "WxH", "picture size (default " + size_text(live_size) + ")", image_size_rule(),
         [&](std::string_view value) {
             const auto size = image_size(value);
             if (size) std::tie(options.width, options.height) = *size;
             return size.has_value();
         }},
        {"--fps", "N", "frames per second (default " + std::to_string(default_fps) + ")", "a whole number from 1 to " + std::to_string(max_fps),
         [&](std::string_view value) {
             const auto fps = whole_number<int>(value);
             if (!fps || *fps < 1 || *fps > max_fps) return false;
             options.fps = *fps;
             return true;
         }},
        {"--from", "S", "start at S seconds (default 0)", "seconds from 0 to " + end, time_into(given.from)},
        {"--to", "S", "stop before S seconds (default: the demo's end, its last frame included)",
         "seconds from 0 to " + end, time_into(given.to)},
        {"--from-frame", "N", "start at frame N (frame N is shown at N / fps seconds)", "a whole number",
         frame_into(given.from_frame)},
        {"--to-frame", "N", "stop before frame N", "a whole number", frame_into(given.to_frame)},
        {"--frames", "N", "render N frames from the first (--from or --from-frame)", "a whole number of at least 1",
         [&](std::string_view value) {
             given.frames = frame_count(value);
             given.frames_text = value;
             return given.frames.has_value();
         }},
        seed_option(options.seed),
        {"--progress", "", "show progress even when standard error is not a terminal", "",
         [&](std::string_view) {
             given.progress = true;
             return true;
         }},
        {"--quiet", "", "never show progress", "",
         [&](std::string_view) {
             given.quiet = true;
             return true;
         }},
    };
}

// The frame range from the seconds or the frame forms; counts are compared before any sum.
Status settle_range(const Given& given, CaptureOptions& options) {
    if (given.from && given.from_frame) return std::string("give --from or --from-frame, not both");
    if ((given.to ? 1 : 0) + (given.frames ? 1 : 0) + (given.to_frame ? 1 : 0) > 1) {
        return std::string("give one of --to, --to-frame and --frames");
    }
    const std::int64_t last = final_frame(options.fps);
    const std::string at_fps = " (frame " + std::to_string(last) + " at " + std::to_string(options.fps) + " fps)";
    options.first_frame = given.from_frame.value_or(first_frame_at(given.from.value_or(0.0), options.fps));
    if (options.first_frame > last) {
        return "--from-frame " + std::to_string(options.first_frame) + " is past the end of the demo" + at_fps;
    }
    if (given.to) {
        if (*given.to <= given.from.value_or(0.0)) return std::string("--to must come after --from");
        options.end_frame = first_frame_at(*given.to, options.fps);
    } else if (given.to_frame) {
        if (*given.to_frame <= options.first_frame) return std::string("--to-frame must come after the first frame");
        if (*given.to_frame > last + 1) {
            return "--to-frame " + std::to_string(*given.to_frame) + " runs past the end of the demo" + at_fps;
        }
        options.end_frame = given.to_frame;
    } else if (given.frames) {
        if (*given.frames > last + 1 - options.first_frame) {
            return "--frames " + given.frames_text + " runs past the end of the demo" + at_fps;
        }
        options.end_frame = options.first_frame + *given.frames;
    }
    if (options.end_frame && *options.end_frame <= options.first_frame) {
        return std::string("the range holds no frame at this frame rate");
    }
    return Ok{};
}

// The checks across options, once all are read.
Result<CaptureOptions, std::string> settle(Given& given) {
    CaptureOptions& options = given.options;
    const int outputs = (options.png_folder.empty() ? 0 : 1) + (options.y4m_path.empty() ? 0 : 1) +
                        (options.null_output ? 1 : 0);
    if (outputs != 1) return std::string("give exactly one output: --png FOLDER, --y4m FILE or --null");
    if (given.progress && given.quiet) return std::string("give --progress or --quiet, not both");
    if (given.progress) options.progress = Progress::Always;
    if (given.quiet) options.progress = Progress::Never;
    if (auto range = settle_range(given, options); !range) return std::move(range).error();
    return options;
}

} // namespace

std::string capture_usage() {
    Given unused;
    return help_text("usage: tovira-capture (--png FOLDER | --y4m FILE | --null) [options]\n"
                     "Renders the demo offscreen, exactly one frame interval per frame.\n",
                     capture_table(unused)) +
           "Captures of adjacent ranges (--from-frame A --to-frame B, then --from-frame B ...) join into\n"
           "the capture of the whole range: PNG frames are simply the set of files; for .y4m keep the\n"
           "first file whole and drop the header line of every later one:\n"
           "  { cat part1.y4m; tail -n +2 part2.y4m; tail -n +2 part3.y4m; } > whole.y4m\n";
}

Result<CaptureOptions, std::string> parse_capture_options(std::span<const std::string_view> arguments) {
    Given given;
    auto parsed = parse_options(capture_table(given), arguments);
    if (!parsed) return std::move(parsed).error();
    if (parsed.value() == Parsed::Help) {
        given.options.help = true;
        return given.options;
    }
    if (parsed.value() == Parsed::Version) {
        given.options.version = true;
        return given.options;
    }
    return settle(given);
}

} // namespace tovira::tools
