// The bench's figures as a reader takes them: JSON that parses, per-shot statistics,
// and a chart with numbers on both axes where the values they name are drawn.
#include "bench/bench_report.h"

#include "shots.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <string>

namespace tovira::tools {
namespace {

// Builds reports in memory and checks what the JSON, table and SVG formatters make of them. The
// first three tests share this builder, which derives two samples per span from the span itself,
// so the expected figures can be worked out by hand: shot 4 gets 8 and 16 ms, against references
// of 1 and 3 ms. A sample carries a time but no shot number, so its shot has to follow from the
// span's start. The chart tests build their own reports, whose samples have no reference or
// difference.
BenchReport report_with(std::string renderer) {
    BenchReport report;
    report.renderer = std::move(renderer);
    report.cpu_ns_per_frame = 21000.5;
    SizeResult size{16, 9, {}};
    for (const ShotSpan& span : shot_spans()) {
        size.samples.push_back({span.start + 1.0, 2.0 * span.shot, 1.0, PictureDifference{span.shot, span.shot}});
        size.samples.push_back({span.start + 2.0, 4.0 * span.shot, 3.0, PictureDifference{2, 3}});
    }
    report.sizes.push_back(size);
    return report;
}

TEST(BenchReportTest, JsonParsesWithARendererThatNeedsEscapes) {
    const std::string renderer = "llvmpipe \"quoted\" C:\\gl\tversion\n";
    const std::string text = format_json(report_with(renderer));
    nlohmann::json json;
    // Fatal on purpose: if the parse threw, json would stay null and each at() below would throw
    // instead of reporting a mismatch.
    ASSERT_NO_THROW(json = nlohmann::json::parse(text)) << text;
    EXPECT_EQ(json.at("renderer"), renderer);
    EXPECT_EQ(json.at("cpu_ns_per_frame"), 21000.5);
    const nlohmann::json& size = json.at("sizes").at(0);
    EXPECT_EQ(size.at("width"), 16);
    // Across all shots the slowest sample is the second one of shot 6: 4 * 6 = 24 ms.
    EXPECT_EQ(size.at("all").at("max_ms"), 24.0);
    ASSERT_EQ(size.at("shots").size(), 6u);
    // Shot 4's samples are 8 and 16 ms: the median of two is their mean.
    EXPECT_EQ(size.at("shots").at(3).at("stats").at("median_ms"), 12.0);
    EXPECT_EQ(size.at("samples").size(), 12u);
    EXPECT_EQ(size.at("samples").at(1).at("reference_ms"), 3.0);
    EXPECT_EQ(size.at("samples").at(1).at("differing_pixels"), 3);
    // Per shot: the largest of its frames' differences, and their differing pixels summed.
    EXPECT_EQ(size.at("shots").at(0).at("max_difference"), 2);
    EXPECT_EQ(size.at("shots").at(0).at("differing_pixels"), 4);
    EXPECT_EQ(size.at("shots").at(3).at("max_difference"), 4);
    EXPECT_EQ(size.at("shots").at(3).at("differing_pixels"), 7);
}

TEST(BenchReportTest, JsonWithoutAComparisonHasNoDifferences) {
    BenchReport report = report_with("r");
    for (Sample& sample : report.sizes.front().samples) {
        sample.reference_ms = std::nullopt;
        sample.difference = std::nullopt;
    }
    const nlohmann::json json = nlohmann::json::parse(format_json(report));
    // contains() is also true for a key whose value is null, so this asks for the key to be left
    // out, not written as null.
    EXPECT_FALSE(json.at("sizes").at(0).at("shots").at(0).contains("max_difference"));
    EXPECT_FALSE(json.at("sizes").at(0).at("samples").at(0).contains("differing_pixels"));
}

TEST(BenchReportTest, TableHasARowPerShotAndTheRatioAndDifferenceInAComparison) {
    const std::string table = format_table(report_with("r"));
    EXPECT_NE(table.find("renderer: r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("   reference   ratio max diff  differing\n"), std::string::npos) << table;
    // Shot 4: median 12.0, least 8.0 and most 16.0 ms; the references 1 and 3 give 2.0, and 2.0 /
    // 12.0 prints as 0.17. The spaces count too, so a changed column width fails here.
    EXPECT_NE(table.find("  4           12.0       8.0      16.0         2.0    0.17        4          7\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("  all "), std::string::npos) << table;
    // The row over all shots: the largest difference is shot 6's 6, and the pixels add up to (1 +
    // ... + 6) + 6 * 3 = 39.
    EXPECT_NE(table.find("        6         39\n"), std::string::npos) << table;
    EXPECT_NE(table.find("CPU side of a frame"), std::string::npos) << table;
}

// The position of the tick line just before the label `label`; `axis` is "x1" or "y1".
std::string tick_at(const std::string& svg, const std::string& label, const std::string& axis) {
    // The label goes into the pattern as it is, so one with regex characters, such as the dot in a
    // fraction, would match loosely. The tags on both sides make it match whole: "0 s" does not
    // find "10 s".
    const std::regex tick("<line x1=\"([0-9.]+)\" y1=\"([0-9.]+)\"[^>]*/>\n<text[^>]*>" + label + "</text>");
    std::smatch match;
    // This text is no coordinate, so a caller that searches the chart for it finds nothing and its
    // check fails.
    if (!std::regex_search(svg, match, tick)) return "no tick labelled " + label;
    return match[axis == "x1" ? 1 : 2];
}

TEST(BenchReportTest, ChartTicksNameTheValuesDrawnThere) {
    BenchReport report;
    report.sizes.push_back(SizeResult{480, 270, {Sample{10.0, 20.0, std::nullopt, std::nullopt}, Sample{50.0, 37.0, std::nullopt, std::nullopt}}});
    const std::string svg = format_svg(report);
    // 37 ms at the most: ticks every 5 ms up to 40, and every 10 demo seconds.
    for (const char* label : {"0 ms", "5 ms", "20 ms", "40 ms", "0 s", "50 s", "100 s"}) {
        EXPECT_NE(svg.find(std::string(">") + label + "<"), std::string::npos) << label << " in\n" << svg;
    }
    EXPECT_EQ(svg.find(">45 ms<"), std::string::npos);
    const std::string y20 = tick_at(svg, "20 ms", "y1");
    const std::string x50 = tick_at(svg, "50 s", "x1");
    const std::string x10 = tick_at(svg, "10 s", "x1");
    // The trailing space means another point follows, and the leading one below means a point came
    // before: the 10 s sample is drawn first. Only x is checked for the second, as 37 ms lies
    // between two ticks.
    EXPECT_NE(svg.find(x10 + "," + y20 + " "), std::string::npos) << "the 20 ms sample at 10 s is not on its ticks";
    EXPECT_NE(svg.find(" " + x50 + ","), std::string::npos) << "the sample at 50 s is not on its tick";
}

TEST(BenchReportTest, SmallTimesGetFractionalTicks) {
    BenchReport report;
    report.sizes.push_back(SizeResult{16, 9, {Sample{1.0, 1.5, std::nullopt, std::nullopt}}});
    const std::string svg = format_svg(report);
    EXPECT_NE(svg.find(">0.2 ms<"), std::string::npos) << svg;
    // With steps of 0.2 the seventh tick, 1.4, is still below the 1.5 ms sample, so the axis has
    // to reach 1.6.
    EXPECT_NE(svg.find(">1.6 ms<"), std::string::npos) << svg;
}

} // namespace
} // namespace tovira::tools
