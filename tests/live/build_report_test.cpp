// What a maker reads of a build: the lines printed and the overlay's entries.
#include "live/build_report.h"
#include "live/hud_panels.h"

#include <gtest/gtest.h>

namespace tovira::live {
namespace {

const ShaderPaths paths{"src/shaders/vertex.glsl", "src/shaders/fragment.glsl"};

// Both sources and the 41.6 ms are the same for each case, so only stage and log vary. The
// fragment text has three lines with mixed ends: "\n", then "\r\n", then none.
BuildAttempt failed(BuildStage stage, std::string message) {
    return {stage, std::move(message), 41.6, "void main() {}\n", "line one\n\tline two\r\nline three"};
}

TEST(BuildReport, CompileErrorsNameTheFileLineAndColumnWithTheSourceLine) {
    const auto report = report_of(
        failed(BuildStage::CompileFragment, "0:2(3): error: first\n0:3(1): error: second\n0:9(1): error: past\n"),
        paths);
    ASSERT_FALSE(report.ok);
    ASSERT_EQ(report.errors.size(), 3u);
    // The tab stays, as columns count it as one character, while the "\r" before the line end is
    // dropped.
    EXPECT_EQ(report.errors[0].source_line, "\tline two");
    EXPECT_EQ(report.errors[1].source_line, "line three");
    EXPECT_EQ(report.errors[2].source_line, "");
    EXPECT_EQ(error_lines(report), "src/shaders/fragment.glsl:2:3: error: first\n"
                                   "src/shaders/fragment.glsl:3:1: error: second\n"
                                   "src/shaders/fragment.glsl:9:1: error: past\n");
    // 41.6 rounds to 42. The line tells the first of the three errors and counts the other two.
    EXPECT_EQ(summary_line(report, paths), "build failed after 42 ms, the last good program keeps drawing: "
                                           "src/shaders/fragment.glsl:2:3: first (and 2 more)");
}

TEST(BuildReport, EachStageNamesItsFile) {
    EXPECT_EQ(error_lines(report_of(failed(BuildStage::CompileVertex, "0:1(1): error: v\n"), paths)),
              "src/shaders/vertex.glsl:1:1: error: v\n");
    // A read failure has no line or column, so "error:" follows the path directly.
    EXPECT_EQ(error_lines(report_of(failed(BuildStage::ReadFragment, "failed to read shader source file: "
                                                                     "No such file or directory (os error 2)"),
                                    paths)),
              "src/shaders/fragment.glsl: error: failed to read shader source file: No such file or directory "
              "(os error 2)\n");
    // A link error belongs to neither file, so "link" stands where the path would. The log's own
    // "error: " is not doubled.
    EXPECT_EQ(error_lines(report_of(failed(BuildStage::Link, "error: fragment shader lacks `main'\n"), paths)),
              "link: error: fragment shader lacks `main'\n");
    // An empty log still gives one entry, so a failed build is not shown without an error.
    EXPECT_EQ(error_lines(report_of(failed(BuildStage::CompileFragment, ""), paths)),
              "src/shaders/fragment.glsl: error: failed, and the log is empty\n");
}

TEST(BuildReport, AGoodBuildSaysWhatWasBuiltAndHowLong) {
    // No stage means no failure: with std::nullopt the report is ok. 712.4 rounds to 712.
    const auto report = report_of(BuildAttempt{std::nullopt, "", 712.4, "", ""}, paths);
    EXPECT_TRUE(report.ok);
    EXPECT_TRUE(report.errors.empty());
    EXPECT_EQ(summary_line(report, paths), "built src/shaders/vertex.glsl and src/shaders/fragment.glsl in 712 ms");
}

TEST(MarkedSource, TheMarkSitsUnderTheColumnWithTabsAsSpaces) {
    // Columns count from 1, so column 5 is the 'd' and takes four spaces before the mark.
    EXPECT_EQ(marked_source("abc def", 5), std::make_pair(std::string("abc def"), std::string("    ^")));
    // The tab widens to four spaces, which moves column 2, the 'x', to offset 4 in the shown text.
    EXPECT_EQ(marked_source("\tx = 1;", 2), std::make_pair(std::string("    x = 1;"), std::string("    ^")));
    // Column 0 stands for no known column and gives no mark.
    EXPECT_EQ(marked_source("short", 0), std::make_pair(std::string("short"), std::string()));
}

} // namespace
} // namespace tovira::live
