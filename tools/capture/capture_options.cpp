/*
 * Turns the arguments of tovira-capture into a CaptureOptions or into the text of a refusal. One
 * option table serves both parsing and help; its callbacks check each value by itself and store it
 * in the options or in a Given, which also remembers what was asked for. The rules across options
 * run after the last argument, because options may come in any order and the frame range depends
 * on the frame rate. Help and version return ahead of those rules, so the options they give back
 * hold no settled range.
 */
#include "capture/capture_options.h"

#include "capture/supersample.h"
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

// The whole text must be a number: from_chars reports where it stopped, so "1.5s" is refused for
// its tail. It also reads "inf" and "nan", which the isfinite test turns away.
std::optional<double> seconds(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A frame number or count as given: its text, for the refusal, and its value.
struct FrameOption {
    std::string text;
    std::int64_t value;
};

// A whole number of at least `least`. One too large for the type reads as the largest,
// so that it is refused for running past the end, which is the real reason.
std::optional<FrameOption> frame_option(std::string_view text, std::int64_t least) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars consumes all the digits even when the number does not fit, so this refuses a tail
    // such as the x of "12x" in either case. An empty text passes here and is refused below as an
    // invalid argument.
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range && !text.starts_with('-')) {
        // Twenty nines become the largest int64, which settle_range then finds past the demo's end
        // and reports with the text as typed. A negative number that does not fit falls through to
        // the plain refusal.
        return FrameOption{std::string(text), std::numeric_limits<std::int64_t>::max()};
    }
    if (error != std::errc{} || value < least) return std::nullopt;
    return FrameOption{std::string(text), value};
}

// The shortest text that reads back as the same double, so 105.0 gives "105". That form needs at
// most 24 characters, so the buffer is large enough; to_chars writes no terminating null, hence
// the pointer pair.
std::string seconds_text(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// What the command line said before the cross-option rules are applied. The optionals and flags
// keep "given with the default value" apart from "not given": --from 0 beside --from-frame 10 is
// still a conflict.
struct Given {
    CaptureOptions options;
    std::optional<double> from;
    std::optional<double> to;
    std::optional<FrameOption> frames;
    std::optional<FrameOption> from_frame;
    std::optional<FrameOption> to_frame;
    bool png_compression = false;
    bool progress = false;
    bool progress_lines = false;
    bool quiet = false;
};

constexpr const char* one_output = "give exactly one output: --png FOLDER, --y4m FILE, --null, --print-range or --print-work-key";

// The callbacks hold references into `given`, so it must outlive the table and stay where it is
// while the table is in use. A callback returns false to refuse its value.
std::vector<Option> capture_table(Given& given) {
    CaptureOptions& options = given.options;
    const std::string end = seconds_text(sequence_end_seconds());
    // The callbacks run after this function has returned, so the limit is captured by value, while
    // `slot` refers to a member of `given`. Both 0 and the limit itself are accepted.
    const auto time_into = [limit = sequence_end_seconds()](std::optional<double>& slot) {
        return [&slot, limit](std::string_view value) {
            const auto time = seconds(value);
            if (!time || *time < 0 || *time > limit) return false;
            slot = time;
            return true;
        };
    };
    // `least` is 0 for a position and 1 for a count, so --frames 0 is refused while --from-frame 0
    // is a valid start. As above, it is copied because the callback outlives this call.
    const auto frame_into = [](std::optional<FrameOption>& slot, std::int64_t least) {
        return [&slot, least](std::string_view value) {
            slot = frame_option(value, least);
            return slot.has_value();
        };
    };
    return {
        {"--png", "FOLDER", "numbered PNG frames (frame_000000.png, ...) into FOLDER", "a folder name",
         [&](std::string_view value) {
             // The folder must not be empty because settle reads an empty png_folder as "no --png
             // given". The same holds for y4m_path, though there "-" is a valid value.
             if (value.empty() || value == "-") return false;
             options.png_folder = value;
             return true;
         }},
        {"--png-compression", "fast|small",
         "fast (default) keeps up with the renderer; small makes files about 8 % smaller\n"
         "for 6 to 7 times the CPU time (libpng's defaults, as the first captures wrote)",
         "fast or small",
         [&](std::string_view value) {
             if (value != "fast" && value != "small") return false;
             // Set for "fast" too: the stored value alone could not show that the option was
             // given, and settle refuses it without --png.
             given.png_compression = true;
             options.png_compression = value == "fast" ? PngCompression::Fast : PngCompression::Small;
             return true;
         }},
        {"--y4m", "FILE", "one YUV4MPEG2 stream into FILE, or - for standard output", "a file name or -",
         [&](std::string_view value) {
             options.y4m_path = value;
             return !value.empty();
         }},
        {"--null", "", "render and read back every frame (and filter it, with --supersample), write\n"
         "nothing: the speed without output", "",
         [&](std::string_view) {
             options.null_output = true;
             return true;
         }},
        {"--print-range", "",
         "print the range as its first frame and the frame it stops before, two numbers\n"
         "on one line (\"0 6301\"), and render nothing",
         "",
         [&](std::string_view) {
             options.print_range = true;
             return true;
         }},
        {"--print-work-key", "",
         "print 16 hex digits naming what decides the frames' bytes (the version, size,\n"
         "fps, seed, supersample, range and shader texts), and render nothing",
         "",
         [&](std::string_view) {
             options.print_work_key = true;
             return true;
         }},
        {"--jobs", "N", "encoder threads (default: one per hardware thread)", "a whole number from 1 to 1024",
         [&](std::string_view value) {
             const auto jobs = whole_number<int>(value);
             // 0 is refused as a value because CaptureOptions uses it to mean one thread per
             // hardware thread, the case when --jobs is absent.
             if (!jobs || *jobs < 1 || *jobs > 1024) return false;
             options.jobs = *jobs;
             return true;
         }},
        {"--supersample", "N",
         "render each frame at N times the width and height (default 1); the encoder threads\n"
         "average every N x N block in linear light: smooth edges for N^2 times the rendering,\n"
         "and N^2 times the memory for each of the jobs + 2 frames held",
         "a whole number from 1 to " + std::to_string(max_supersample),
         [&](std::string_view value) {
             const auto factor = whole_number<int>(value);
             if (!factor || *factor < 1 || *factor > max_supersample) return false;
             options.supersample = *factor;
             return true;
         }},
        {"--size", "WxH", "picture size (default " + size_text(live_size) + ")", image_size_rule(),
         [&](std::string_view value) {
             const auto size = image_size(value);
             // Width and height change together, and only for a valid size.
             if (size) std::tie(options.width, options.height) = *size;
             return size.has_value();
         }},
        fps_option(options.fps),
        {"--from", "S", "start at S seconds (default 0)", "seconds from 0 to " + end, time_into(given.from)},
        {"--to", "S", "stop before S seconds (default: the demo's end, its last frame included)",
         "seconds from 0 to " + end, time_into(given.to)},
        {"--from-frame", "N", "start at frame N (frame N is shown at N / fps seconds)", "a whole number",
         frame_into(given.from_frame, 0)},
        {"--to-frame", "N", "stop before frame N", "a whole number", frame_into(given.to_frame, 0)},
        {"--frames", "N", "render N frames from the first (--from or --from-frame)", "a whole number of at least 1",
         frame_into(given.frames, 1)},
        seed_option(options.seed),
        shaders_option(options.shaders_folder),
        {"--progress", "", "show progress even when standard error is not a terminal", "",
         [&](std::string_view) {
             given.progress = true;
             return true;
         }},
        {"--progress-lines", "",
         "print \"frame N/TOTAL\" on a line of its own on standard error whenever the count\n"
         "of frames written grows, for a program that reads the progress",
         "",
         [&](std::string_view) {
             given.progress_lines = true;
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
    // The start has at most one form and the end at most one, but seconds and frames may be mixed
    // across the two, as in --from 2 --frames 10.
    if (given.from && given.from_frame) return std::string("give --from or --from-frame, not both");
    if ((given.to ? 1 : 0) + (given.frames ? 1 : 0) + (given.to_frame ? 1 : 0) > 1) {
        return std::string("give one of --to, --to-frame and --frames");
    }
    // `last` is the number of the final frame, so last + 1 is the exclusive end of the whole demo.
    // With last = 6300, the full range is 0 to 6301.
    const std::int64_t last = final_frame(options.fps);
    const std::string at_fps = " (frame " + std::to_string(last) + " at " + std::to_string(options.fps) + " fps)";
    // Only a frame number can start past the end: --from goes no later than the end's own time.
    if (given.from_frame && given.from_frame->value > last) {
        return "--from-frame " + given.from_frame->text + " is past the end of the demo" + at_fps;
    }
    // Settled before the end, since --to-frame and --frames are checked against it.
    options.first_frame = given.from_frame ? given.from_frame->value : first_frame_at(given.from.value_or(0.0), options.fps);
    options.end_frame = last + 1;
    if (given.to) {
        // After --from-frame there is no `from`, so this compares with 0 only; a --to that lies
        // before that frame is caught by the last check of the function.
        if (*given.to <= given.from.value_or(0.0)) return std::string("--to must come after --from");
        options.end_frame = first_frame_at(*given.to, options.fps);
    } else if (given.to_frame) {
        if (given.to_frame->value <= options.first_frame) return std::string("--to-frame must come after the first frame");
        // The end is exclusive, so last + 1 is allowed: with last = 6300, --to-frame 6301 includes
        // the final frame and 6302 is refused.
        if (given.to_frame->value > last + 1) {
            return "--to-frame " + given.to_frame->text + " runs past the end of the demo" + at_fps;
        }
        options.end_frame = given.to_frame->value;
    } else if (given.frames) {
        // Compares with the frames that are left, because first_frame plus a count read as the
        // largest int64 would overflow. With last = 6300 and a start at 6300 one frame is left, so
        // --frames 2 is refused.
        if (given.frames->value > last + 1 - options.first_frame) {
            return "--frames " + given.frames->text + " runs past the end of the demo" + at_fps;
        }
        options.end_frame = options.first_frame + given.frames->value;
    }
    // Two different times can give the same frame number when they lie closer together than one
    // frame interval, which leaves nothing to render.
    if (options.end_frame <= options.first_frame) return std::string("the range holds no frame at this frame rate");
    return Ok{};
}

// The checks across options, once all are read.
Result<CaptureOptions, std::string> settle(Given& given) {
    CaptureOptions& options = given.options;
    // Counts the outputs asked for, so that none and two or more are refused by the same message.
    // The two print options count as outputs, though they render nothing.
    const int outputs = (options.png_folder.empty() ? 0 : 1) + (options.y4m_path.empty() ? 0 : 1) +
                        (options.null_output ? 1 : 0) + (options.print_range ? 1 : 0) +
                        (options.print_work_key ? 1 : 0);
    if (outputs != 1) return std::string(one_output);
    if (given.png_compression && options.png_folder.empty()) return std::string("--png-compression applies only to --png");
    // Checked against a fixed limit, as no GL context exists yet; run_capture repeats the check
    // with the limit of the context it creates.
    if (auto refusal = frame_size_refusal(options, max_image_side, "GL's")) return *refusal;
    // The conflicts are refused before the assignments below, so at most one of those takes effect
    // and their order does not matter. With none of the three flags, progress stays Auto.
    if (given.progress && given.quiet) return std::string("give --progress or --quiet, not both");
    if (given.progress_lines && (given.progress || given.quiet)) {
        return std::string("give --progress-lines alone, without --progress or --quiet");
    }
    if (given.progress) options.progress = Progress::Always;
    if (given.quiet) options.progress = Progress::Never;
    if (given.progress_lines) options.progress = Progress::Lines;
    // Needs the final fps, which may have come after the range options on the command line.
    if (auto range = settle_range(given, options); !range) return std::move(range).error();
    return options;
}

} // namespace

// Builds the same table that parsing uses, so an option added there appears in the help as well.
// The Given only provides something for the callbacks to refer to.
std::string capture_usage() {
    Given unused;
    return help_text("usage: tovira-capture (--png FOLDER | --y4m FILE | --null | --print-range | --print-work-key) [options]\n"
                     "Renders the demo offscreen, exactly one frame interval per frame.\n",
                     capture_table(unused)) +
           "Captures of adjacent ranges (--from-frame A --to-frame B, then --from-frame B ...) join into\n"
           "the capture of the whole range: PNG frames are simply the set of files; for .y4m keep the\n"
           "first file whole and drop the header line of every later one:\n"
           "  { cat part1.y4m; tail -n +2 part2.y4m; tail -n +2 part3.y4m; } > whole.y4m\n";
}

// Meaningful once settle_range has run; until then both numbers are 0. The second is exclusive, so
// the difference is the number of frames.
std::string range_text(const CaptureOptions& options) {
    return std::to_string(options.first_frame) + " " + std::to_string(options.end_frame) + "\n";
}

std::optional<std::string> frame_size_refusal(const CaptureOptions& options, int largest, std::string_view whose) {
    const int n = options.supersample;
    // Dividing avoids the overflow that width * n could cause, and rounding down loses nothing:
    // for a limit of 16384 and n = 3 the quotient is 5461, and 5462 * 3 = 16386 is indeed too
    // large. n must be at least 1, as the parser ensures.
    if (options.width <= largest / n && options.height <= largest / n) return std::nullopt;
    const std::string size = size_text({options.width, options.height});
    const std::string limit = std::string(whose) + " limit of " + std::to_string(largest) + " a side";
    // Without supersampling the size given is the size rendered, so the message leaves the factor
    // out.
    if (n == 1) return "--size " + size + " is larger than " + limit;
    return "--supersample " + std::to_string(n) + " renders --size " + size + " as " +
           size_text({options.width * n, options.height * n}) + " frames, larger than " + limit;
}

// The table is a temporary that refers to `given`, which is declared first and so outlives it.
Result<CaptureOptions, std::string> parse_capture_options(std::span<const std::string_view> arguments) {
    Given given;
    auto parsed = parse_options(capture_table(given), arguments);
    if (!parsed) return std::move(parsed).error();
    // Returns before settle, which would otherwise refuse a lone --help for naming no output.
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
