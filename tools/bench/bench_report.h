// The figures of tovira-bench and their three forms: a table, JSON and an SVG chart.
#pragma once

#include "bench/picture_difference.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovira::tools {

struct Sample {
    double time; // demo seconds
    double ms;
    std::optional<double> reference_ms; // the reference shader, in a comparison
    std::optional<PictureDifference> difference; // between the two shaders' pictures
};

struct SizeResult {
    int width;
    int height;
    std::vector<Sample> samples;
};

struct BenchReport {
    std::string renderer;
    std::vector<SizeResult> sizes;
    double cpu_ns_per_frame = 0.0;
};

struct Stats {
    double median;
    double min;
    double max;
};

Stats stats_of(std::vector<double> values); // values not empty

std::string format_table(const BenchReport& report);
std::string format_json(const BenchReport& report);
// A JSON string literal of `text`, quotes included.
std::string json_string(std::string_view text);
std::string format_svg(const BenchReport& report);

} // namespace tovira::tools
