// The bench chart carries numbers on both axes, placed where the values they name are drawn.
#include "bench/bench_report.h"

#include <gtest/gtest.h>

#include <regex>

namespace tovira::tools {
namespace {

// The position of the tick line just before the label `label`; `axis` is "x1" or "y1".
std::string tick_at(const std::string& svg, const std::string& label, const std::string& axis) {
    const std::regex tick("<line x1=\"([0-9.]+)\" y1=\"([0-9.]+)\"[^>]*/>\n<text[^>]*>" + label + "</text>");
    std::smatch match;
    if (!std::regex_search(svg, match, tick)) return "no tick labelled " + label;
    return match[axis == "x1" ? 1 : 2];
}

TEST(BenchReportTest, ChartTicksNameTheValuesDrawnThere) {
    BenchReport report;
    report.sizes.push_back(SizeResult{480, 270, {Sample{10.0, 20.0, std::nullopt}, Sample{50.0, 37.0, std::nullopt}}});
    const std::string svg = format_svg(report);
    // 37 ms at the most: ticks every 5 ms up to 40, and every 10 demo seconds.
    for (const char* label : {"0 ms", "5 ms", "20 ms", "40 ms", "0 s", "50 s", "100 s"}) {
        EXPECT_NE(svg.find(std::string(">") + label + "<"), std::string::npos) << label << " in\n" << svg;
    }
    EXPECT_EQ(svg.find(">45 ms<"), std::string::npos);
    const std::string y20 = tick_at(svg, "20 ms", "y1");
    const std::string x50 = tick_at(svg, "50 s", "x1");
    const std::string x10 = tick_at(svg, "10 s", "x1");
    EXPECT_NE(svg.find(x10 + "," + y20 + " "), std::string::npos) << "the 20 ms sample at 10 s is not on its ticks";
    EXPECT_NE(svg.find(" " + x50 + ","), std::string::npos) << "the sample at 50 s is not on its tick";
}

TEST(BenchReportTest, SmallTimesGetFractionalTicks) {
    BenchReport report;
    report.sizes.push_back(SizeResult{16, 9, {Sample{1.0, 1.5, std::nullopt}}});
    const std::string svg = format_svg(report);
    EXPECT_NE(svg.find(">0.2 ms<"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">1.6 ms<"), std::string::npos) << svg;
}

} // namespace
} // namespace tovira::tools
