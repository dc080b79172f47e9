/*
 * Turns the benchmark's command line into a BenchOptions, or into the message for the first
 * argument it cannot accept. One pass goes from left to right, each value option consuming the
 * argument after it, and the default sizes are filled in at the end.
 */
#include "common/bench_options.h"

#include "common/number_text.h"

namespace tovira::tools {

// The default sizes named here are set at the end of parse_bench_options; change both together.
const char* const bench_usage =
    "usage: tovira-bench [options]\n"
    "Renders frames spread over each shot offscreen, with glFinish after each, and prints\n"
    "milliseconds per frame by shot (median, min, max) and for the whole timeline.\n"
    "  --size WxH          a picture size; repeat for several (default 480x270 and 1920x1080)\n"
    "  --frames-per-shot N frames timed in each shot (default 5)\n"
    "  --seed N            loaf placement seed (default 1)\n"
    "  --compare FILE      also time the fragment shader in FILE, interleaved frame by frame,\n"
    "                      and print its times and the ratio reference / shipped\n"
    "  --json FILE         write the figures as JSON\n"
    "  --svg FILE          draw frame time against demo time, shot boundaries marked\n"
    "  --verbose           print every frame's time on standard error\n"
    "  --help              this text\n";

Result<BenchOptions, std::string> parse_bench_options(std::span<const std::string_view> arguments) {
    BenchOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Returns at once: later arguments go unchecked and the default sizes are not filled
            // in, so look at help before using the rest. An error earlier on the line still wins.
            options.help = true;
            return options;
        }
        if (argument == "--verbose") {
            options.verbose = true;
            continue;
        }
        // Each name listed here needs its own branch below, because the last else takes whatever
        // is left as --svg.
        const bool takes_value = argument == "--size" || argument == "--frames-per-shot" || argument == "--seed" ||
                                 argument == "--compare" || argument == "--json" || argument == "--svg";
        if (!takes_value) return "unknown option: " + std::string(argument);
        if (i + 1 >= arguments.size()) return std::string(argument) + " needs a value";
        // Whatever follows is taken as the value, even if it looks like an option: "--json
        // --verbose" sets the path to "--verbose". The increment keeps the loop from reading it
        // again.
        const std::string_view value = arguments[++i];
        if (argument == "--size") {
            const auto size = image_size(value);
            if (!size) return size_error(value);
            // Sizes add up in the order given, duplicates included, while for the other value
            // options the last one wins.
            options.sizes.push_back(*size);
        } else if (argument == "--frames-per-shot") {
            const auto n = whole_number<int>(value);
            if (!n || *n < 1 || *n > 10000) return std::string("--frames-per-shot takes a whole number from 1 to 10000");
            options.frames_per_shot = *n;
        } else if (argument == "--seed") {
            const auto seed = whole_number<std::uint64_t>(value);
            if (!seed) return std::string("--seed takes a whole number");
            options.seed = *seed;
        } else if (argument == "--compare") {
            options.compare_with = value;
        } else if (argument == "--json") {
            options.json_path = value;
        } else {
            options.svg_path = value;
        }
    }
    // Applied only when no size was given: "--size 640x360" alone leaves that one size rather than
    // three.
    if (options.sizes.empty()) options.sizes = {{480, 270}, {1920, 1080}};
    return options;
}

} // namespace tovira::tools
