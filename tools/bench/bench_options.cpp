/*
 * Parses the benchmark's command line and writes its help from one option table, so the two cannot
 * list different options. Each table entry carries a handler that writes into a BenchOptions held
 * by reference and returns whether it accepts the value. The default sizes are filled in only
 * after parsing, when it is known that none were given.
 */
#include "bench/bench_options.h"

#include "common/option_table.h"

#include <vector>

namespace tovira::tools {
namespace {

constexpr ImageSize small_size{480, 270};
constexpr int max_frames_per_shot = 10000;

// The handlers keep references into options, so it must outlive the returned table.
std::vector<Option> bench_table(BenchOptions& options) {
    // The inner lambda's reference is to the option field itself, so it stays valid after
    // path_into returns. An empty name is refused.
    const auto path_into = [](std::string& path) {
        return [&path](std::string_view value) {
            path = value;
            return !value.empty();
        };
    };
    // Standard output already holds the table.
    const auto report_into = [](std::string& path) {
        return [&path](std::string_view value) {
            path = value;
            return !value.empty() && value != "-";
        };
    };
    return {
        {"--size", "WxH",
         "a picture size; repeat for several (default " + size_text(small_size) + " and " + size_text(live_size) + ")",
         image_size_rule(),
         [&](std::string_view value) {
             const auto size = image_size(value);
             // The list starts empty and grows with each --size, so sizes given by the user
             // replace the defaults instead of joining them.
             if (size) options.sizes.push_back(*size);
             return size.has_value();
         },
         true},
        {"--frames-per-shot", "N", "frames timed in each shot (default 5)",
         "a whole number from 1 to " + std::to_string(max_frames_per_shot),
         [&](std::string_view value) {
             const auto n = whole_number<int>(value);
             // Checked before storing: 0 or 10001 is refused and leaves frames_per_shot as it was.
             if (!n || *n < 1 || *n > max_frames_per_shot) return false;
             options.frames_per_shot = *n;
             return true;
         }},
        seed_option(options.seed),
        shaders_option(options.shaders_folder),
        {"--compare", "FILE",
         "also time the fragment shader in FILE, interleaved frame by frame, and print\n"
         "its times, the ratio reference / shipped, and the pictures' difference: every\n"
         "timed frame of both is read back (untimed) and compared, and each shot gives\n"
         "the largest difference of any channel (0 to 255) and the pixels that differ,\n"
         "summed over its timed frames",
         "a file name", path_into(options.compare_with)},
        {"--json", "FILE", "write the figures as JSON", "a file name", report_into(options.json_path)},
        {"--svg", "FILE", "draw frame time against demo time, shot boundaries marked", "a file name",
         report_into(options.svg_path)},
        {"--verbose", "", "print every frame's time on standard error", "",
         [&](std::string_view) {
             options.verbose = true;
             return true;
         }},
    };
}

} // namespace

// The table needs an object to refer to, even when only its texts are wanted.
std::string bench_usage() {
    BenchOptions unused;
    return help_text("usage: tovira-bench [options]\n"
                     "Renders frames spread over each shot offscreen, with glFinish after each, and prints\n"
                     "milliseconds per frame by shot (median, min, max) and for the whole timeline.\n",
                     bench_table(unused));
}

Result<BenchOptions, std::string> parse_bench_options(std::span<const std::string_view> arguments) {
    BenchOptions options;
    auto parsed = parse_options(bench_table(options), arguments);
    if (!parsed) return std::move(parsed).error();
    // Help and version return before the default sizes are set, so callers must test these flags
    // before using sizes.
    if (parsed.value() == Parsed::Help) {
        options.help = true;
        return options;
    }
    if (parsed.value() == Parsed::Version) {
        options.version = true;
        return options;
    }
    if (options.sizes.empty()) options.sizes = {small_size, live_size};
    return options;
}

} // namespace tovira::tools
