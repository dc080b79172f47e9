/*
 * Turns a capture's command-line arguments into checked options or an error text. Arguments are
 * read from left to right into a Parsed, and a repeated option overrides its earlier value. Times
 * and frame counts wait there as given, since the frame rate they depend on may come later. After
 * the loop one output is required, and settle_range turns the times into frame numbers:
 * first_frame is in the range, end_frame is just past it.
 */
#include "common/capture_options.h"

#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <tuple>
#include <vector>

namespace tovira::tools {
namespace {

std::optional<double> seconds(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan" as numbers, so they need the finite check. The end check
    // refuses trailing text, as in "5s".
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The first frame shown at or after `time`; the small slack absorbs decimal input
// such as 0.1 s that is not exact in binary.
std::int64_t frame_at(double time, int fps) { return static_cast<std::int64_t>(std::ceil(time * fps - 1e-6)); }

// The options so far, with the range still in the user's terms. An empty optional means not given,
// which is how settle_range tells --to from --frames.
struct Parsed {
    CaptureOptions options;
    std::optional<double> from;
    std::optional<double> to;
    std::optional<std::int64_t> frames;
};

std::optional<std::string> parse_size(std::string_view text, CaptureOptions& options) {
    const auto size = image_size(text);
    if (!size) return size_error(text);
    std::tie(options.width, options.height) = *size;
    return std::nullopt;
}

// Applies one option, returning an error text or nothing. The error for a name not listed here
// must go on starting with "unknown": parse_capture_options looks for that word.
std::optional<std::string> parse_option(std::string_view name, std::string_view value, Parsed& parsed) {
    CaptureOptions& options = parsed.options;
    if (name == "--size") return parse_size(value, options);
    if (name == "--fps") {
        const auto fps = whole_number<int>(value);
        if (!fps || *fps < 1 || *fps > max_fps) {
            return "--fps takes a whole number from 1 to " + std::to_string(max_fps) + ", not '" + std::string(value) + "'";
        }
        options.fps = *fps;
    } else if (name == "--seed") {
        // Reading into an unsigned type refuses "-1" rather than wrapping it to a huge seed.
        const auto seed = whole_number<std::uint64_t>(value);
        if (!seed) return "--seed takes a whole number from 0 to 18446744073709551615, not '" + std::string(value) + "'";
        options.seed = *seed;
    } else if (name == "--from" || name == "--to") {
        const auto time = seconds(value);
        if (!time || *time < 0 || *time > timeline_seconds) {
            return std::string(name) + " takes seconds from 0 to 105, not '" + std::string(value) + "'";
        }
        (name == "--from" ? parsed.from : parsed.to) = time;
    } else if (name == "--frames") {
        const auto frames = whole_number<std::int64_t>(value);
        if (!frames || *frames < 1) return "--frames takes a whole number of at least 1, not '" + std::string(value) + "'";
        parsed.frames = frames;
    } else if (name == "--png") {
        options.png_folder = value;
    } else if (name == "--y4m") {
        options.y4m_path = value;
    } else {
        return "unknown option: " + std::string(name);
    }
    return std::nullopt;
}

std::optional<std::string> settle_range(Parsed& parsed) {
    CaptureOptions& options = parsed.options;
    if (parsed.to && parsed.frames) return std::string("give --to or --frames, not both");
    // A time between two frames moves up to the later one: 0.51 s at 60 fps is 30.6, so frame 31.
    options.first_frame = frame_at(parsed.from.value_or(0.0), options.fps);
    const std::int64_t last = final_frame(options.fps);
    if (parsed.to) {
        if (*parsed.to <= parsed.from.value_or(0.0)) return std::string("--to must come after --from");
        options.end_frame = frame_at(*parsed.to, options.fps);
    } else if (parsed.frames) {
        options.end_frame = options.first_frame + *parsed.frames;
        // end_frame is exclusive, so the last frame rendered is one less. If the demo ends at
        // frame 6300, a start at 6000 allows 301 frames.
        if (*options.end_frame - 1 > last) {
            return "--frames " + std::to_string(*parsed.frames) + " runs past the end of the demo (frame " +
                   std::to_string(last) + " at " + std::to_string(options.fps) + " fps)";
        }
    }
    // Two different times can round up to the same frame: at 60 fps, 0.51 s and 0.512 s are 30.6
    // and 30.72, both frame 31, which leaves nothing to render.
    if (options.end_frame && *options.end_frame <= options.first_frame) {
        return std::string("the range holds no frame at this frame rate");
    }
    return std::nullopt;
}

} // namespace

// An index, not a count: with frames numbered from 0, a last frame of 6300 means 6301 frames.
std::int64_t final_frame(int fps) { return frame_at(timeline_seconds, fps); }

const char* const capture_usage =
    "usage: tovira-capture (--png FOLDER | --y4m FILE) [options]\n"
    "Renders the demo offscreen, exactly one frame interval per frame.\n"
    "  --png FOLDER     numbered PNG frames (frame_000000.png, ...) into FOLDER\n"
    "  --y4m FILE       one YUV4MPEG2 stream into FILE, or - for standard output\n"
    "  --size WxH       picture size (default 1920x1080)\n"
    "  --fps N          frames per second (default 60)\n"
    "  --from S         start at S seconds (default 0)\n"
    "  --to S           stop before S seconds (default: the demo's end, its last frame included)\n"
    "  --frames N       render N frames from --from\n"
    "  --seed N         loaf placement seed (default 1)\n"
    "  --progress       show progress even when standard error is not a terminal\n"
    "  --quiet          never show progress\n"
    "  --help           this text\n";

Result<CaptureOptions, std::string> parse_capture_options(std::span<const std::string_view> arguments) {
    Parsed parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Help returns at once, before the check for an output, so it works alone; later arguments
        // are not read.
        if (argument == "--help" || argument == "-h") {
            parsed.options.help = true;
            return parsed.options;
        }
        // These two take no value, so they must be handled before the code below claims the next
        // argument.
        if (argument == "--progress" || argument == "--quiet") {
            parsed.options.progress = argument == "--progress" ? Progress::Always : Progress::Never;
            continue;
        }
        if (!argument.starts_with("--")) return "unexpected argument: " + std::string(argument);
        if (i + 1 >= arguments.size()) {
            // The last argument has no value after it. Trying an empty one tells a misspelt name
            // from a known one: a final "--sizes" is unknown, a final "--fps" needs a value.
            if (auto error = parse_option(argument, "", parsed); error && error->starts_with("unknown")) return *error;
            return std::string(argument) + " needs a value";
        }
        if (auto error = parse_option(argument, arguments[++i], parsed)) return *error;
    }
    const CaptureOptions& options = parsed.options;
    // Equal emptiness means that neither output was given or that both were.
    if (options.png_folder.empty() == options.y4m_path.empty()) {
        return std::string("give exactly one output: --png FOLDER or --y4m FILE");
    }
    if (auto error = settle_range(parsed)) return *error;
    return parsed.options;
}

} // namespace tovira::tools
