// The command line of tovira-bench.
#pragma once

#include "common/shared_options.h"
#include "result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovira::tools {

struct BenchOptions {
    std::vector<ImageSize> sizes; // default 480x270 and the live program's size
    int frames_per_shot = 5;
    std::uint64_t seed = default_seed;
    std::string shaders_folder; // the scene's shaders; empty for the built-in texts
    std::string json_path;
    std::string svg_path;
    std::string compare_with; // a reference fragment shader file
    bool verbose = false;
    bool help = false;
    bool version = false;
};

Result<BenchOptions, std::string> parse_bench_options(std::span<const std::string_view> arguments);

std::string bench_usage();

} // namespace tovira::tools
